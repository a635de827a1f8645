// A list of the list library that the library made for its own work, deleted with its scope.
#ifndef RPTLINK_DOCUMENT_COMMON_WORKING_LIST_H
#define RPTLINK_DOCUMENT_COMMON_WORKING_LIST_H

#include <utility>

#include "frame/siblings.h"

namespace rptlink {

class working_list {
public:
    working_list() : handle_(list2_create()) {}
    explicit working_list(rl_list handle) : handle_(handle) {}
    ~working_list()
    {
        if (handle_)
            list2_delete(handle_);
    }
    working_list(working_list &&other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    working_list &operator=(working_list &&) = delete;
    working_list(const working_list &) = delete;
    working_list &operator=(const working_list &) = delete;

    rl_list get() const { return handle_; }

private:
    rl_list handle_;
};

}  // namespace rptlink

#endif
