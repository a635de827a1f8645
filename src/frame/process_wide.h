// A piece of the state the library keeps between calls, made empty on its first use instead of
// when the library is loaded: the holder itself is constant-initialised, so loading the library
// runs no constructor of it on any compiler, and the state is never released.
#ifndef RPTLINK_FRAME_PROCESS_WIDE_H
#define RPTLINK_FRAME_PROCESS_WIDE_H

#include <memory>
#include <new>

namespace rptlink {

template <typename State>
class process_wide {
public:
    constexpr process_wide() = default;
    process_wide(const process_wide &) = delete;
    process_wide &operator=(const process_wide &) = delete;

    State &operator*() { return made_ ? *state() : make(); }
    State *operator->() { return &**this; }

    // Back to the state at load, its blocks released (for tests that start from there).
    void renew() noexcept
    {
        if (made_)
            std::destroy_at(state());
        made_ = false;
    }

private:
    State *state() { return std::launder(reinterpret_cast<State *>(storage_)); }
    State &make()
    {
        State *made = ::new (static_cast<void *>(storage_)) State();
        made_ = true;
        return *made;
    }

    alignas(State) unsigned char storage_[sizeof(State)]{};
    bool made_ = false;
};

}  // namespace rptlink

#endif
