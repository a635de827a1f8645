#include "item_names.h"

#include <algorithm>
#include <cstring>

#include "export_guard.h"
#include "heap_text.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

uint64_t data_word_of(int number) { return static_cast<uint64_t>(static_cast<int64_t>(number)); }

}  // namespace

std::string item_name(rl_list item_list, int number)
{
    const uint64_t wanted = data_word_of(number);
    const int length = list2_length(item_list);
    for (int position = 0; position < length; ++position) {
        uint64_t data = 0;
        const char *text = list2_get_item(item_list, position, &data);
        if (text && data == wanted)
            return text;
    }
    return {};
}

void item_name_index::build() const
{
    const int length = list2_length(list_);
    names_.reserve(static_cast<std::size_t>(std::max(length, 0)));
    for (int position = 0; position < length; ++position) {
        uint64_t data = 0;
        if (const char *text = list2_get_item(list_, position, &data))
            names_.try_emplace(data, text);  // the first entry with a number wins
    }
    built_ = true;
}

std::string_view item_name_index::name(int number) const
{
    if (!built_ && !scanned_once_) {
        scanned_once_ = true;
        scanned_name_ = item_name(list_, number);
        return scanned_name_;
    }
    if (!built_)
        build();
    auto found = names_.find(data_word_of(number));
    return found == names_.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace rptlink

extern "C" RPTLINK_API void get_item_name(rl_list list, int number, char *name)
{
    if (!name)
        return;
    name[0] = '\0';
    rptlink::guarded_void([&] {
        // The caller's buffer holds 512 bytes; a longer name is cut there.
        rptlink::copy_to_caller_buffer(name, RPTLINK_NAME_SIZE, rptlink::item_name(list, number));
    });
}
