// Control of the failures that the fault-injection build of the library meets: every request of
// one kind (memory, or file operations) is counted while a plan is armed, and the Nth fails as
// if the system had refused it. Memory is every operator new of the program (replaced here) and
// every text the library allocates for the host; file operations are the opens, writes, closes,
// seeks, renames and removals of the library. Requests made inside the sibling libraries never
// fail: a stand-in that swallows its own failure would hide what the library does with it.
// Blocks that the library allocates while a plan is armed are counted until they are released,
// so that a run that loses one is seen in every build, not only under LeakSanitizer.
#ifndef RPTLINK_TESTS_FAULT_CONTROL_H
#define RPTLINK_TESTS_FAULT_CONTROL_H

#include <functional>
#include <string>

namespace rptlink::fault {

enum class request_kind { memory, file_operation };

// Counts requests of kind from now on; the fail_at-th one fails (1 for the first).
void arm(request_kind kind, long fail_at);

struct run_record {
    long requests = 0;      // requests of the armed kind that the run made
    bool injected = false;  // the fail_at-th request came, and failed
    std::string failed;     // which request failed: "new", "allocation", "open", "write",
                            // "close", "seek", "rename" or "remove"
    std::string path;       // the path of a failed open or removal, the new name of a rename
};
// Stops counting and tells what the run did.
run_record disarm();

// Asked at every open the library makes, armed or not, with the path; true makes that open
// fail. The hook may also change the file system (a report that vanishes between two opens).
// An empty function removes it.
void set_open_hook(std::function<bool(const std::string &path)> hook);

// Blocks allocated by the library while a plan was armed and not released since.
long live_blocks();

// Nothing is counted or failed while one lives.
class pause {
public:
    pause();
    ~pause();
    pause(const pause &) = delete;
    pause &operator=(const pause &) = delete;
};

}  // namespace rptlink::fault

#endif
