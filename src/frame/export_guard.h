// Every export runs its body through guarded(): nothing thrown ever crosses the C boundary.
// An allocation failure becomes the export's documented failure result, here and nowhere else:
// the steps inside an export let it pass.
#ifndef RPTLINK_FRAME_EXPORT_GUARD_H
#define RPTLINK_FRAME_EXPORT_GUARD_H

#include <new>
#include <utility>

#include "siblings.h"

namespace rptlink {

template <typename Result, typename Body>
Result guarded(Result failure, Body &&body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

// As guarded(), and shows a message when memory ran out. The message is read at that moment: a
// body whose later steps have a message of their own points the variable it names there, and a
// step without one points it at null.
template <typename Result, typename Body>
Result guarded(Result failure, const char *const &out_of_memory_message, Body &&body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc &) {
        if (out_of_memory_message)
            m_printf("%s", out_of_memory_message);
        return failure;
    } catch (...) {
        return failure;
    }
}

// Where the steps of a walk point the out-of-memory message that their export's guard shows
// (the variable the guard names); empty for a walk whose caller shows none.
class out_of_memory_message {
public:
    out_of_memory_message() = default;
    explicit out_of_memory_message(const char *&guard_message) : guard_message_(&guard_message) {}

    void point_at(const char *message) const
    {
        if (guard_message_)
            *guard_message_ = message;
    }

private:
    const char **guard_message_ = nullptr;
};

template <typename Body>
void guarded_void(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace rptlink

#endif
