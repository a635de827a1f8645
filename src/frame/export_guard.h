// Every export runs its body through guarded(): nothing thrown ever crosses the C boundary.
// An allocation failure becomes the export's documented failure result, here and nowhere else:
// the steps inside an export let it pass, a step with a message of its own naming it.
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

// Memory that ran out in a step that tells the user so with a message of its own (null: none).
class out_of_memory : public std::bad_alloc {
public:
    explicit out_of_memory(const char *message) noexcept : message_(message) {}
    const char *message() const noexcept { return message_; }
    const char *what() const noexcept override { return "out of memory"; }

private:
    const char *message_;
};

// Runs one step of an export; when memory runs out in it, the failure carries the step's
// message, unless a step inside it named one already.
template <typename Step>
decltype(auto) step_with_message(const char *message, Step &&step)
{
    try {
        return std::forward<Step>(step)();
    } catch (const out_of_memory &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw out_of_memory(message);
    }
}

// As guarded(), and shows a message when memory ran out: the one its step carries, else the
// export's own (null: none).
template <typename Result, typename Body>
Result guarded(Result failure, const char *out_of_memory_message, Body &&body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const out_of_memory &failed_step) {
        if (failed_step.message())
            m_printf("%s", failed_step.message());
        return failure;
    } catch (const std::bad_alloc &) {
        if (out_of_memory_message)
            m_printf("%s", out_of_memory_message);
        return failure;
    } catch (...) {
        return failure;
    }
}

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
