/*
 * Finds an item number's name in the host's list. The export scans the list anew at each call,
 * while the index scans for its first name and on its second call reads the whole list into slots.
 * Both skip entries without text and let the first match win, so they agree on every number.
 * Filling and look-up share one slot function, so the table's kind and size must be set before
 * either.
 */
#include "item_names.h"

#include <algorithm>
#include <cstring>

#include "export_guard.h"
#include "heap_text.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

// Widening through the signed type makes -1 all 64 one-bits, not 0x00000000FFFFFFFF.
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

std::size_t item_name_index::hashed_slot_of(uint64_t number) const
{
    // The mask needs a power-of-two size. The probe ends because build() leaves over half the
    // slots empty; an empty slot means the number is absent, or is where it goes.
    const std::size_t mask = slots_.size() - 1;
    // The numbers' low bits spread well after a multiplication by an odd constant.
    for (std::size_t at = static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> 20) & mask;;
         at = (at + 1) & mask)
        if (!slots_[at].name || slots_[at].number == number)
            return at;
}

// The slot of a number, or slots_.size() when a range's table has none for it.
std::size_t item_name_index::slot_of(uint64_t number) const
{
    if (!by_range_)
        return hashed_slot_of(number);
    // The lower bound is tested first, as the unsigned subtraction would wrap below it.
    return number >= lowest_ && number - lowest_ < slots_.size() ? static_cast<std::size_t>(number - lowest_)
                                                                  : slots_.size();
}

void item_name_index::build() const
{
    const int length = std::max(list2_length(list_), 0);
    struct entry {
        uint64_t number;
        const char *name;
    };
    std::vector<entry> entries;
    entries.reserve(static_cast<std::size_t>(length));
    for (int position = 0; position < length; ++position) {
        uint64_t data = 0;
        if (const char *text = list2_get_item(list_, position, &data))
            entries.push_back({data, text});
    }
    // Ten entries numbered 1 to 50 differ by 49, under 4 * 10 + 16 = 56, and get a 50-slot range
    // table. Mixing -1 with 1 gives a huge unsigned spread and so hashing.
    const auto [lowest, highest] = std::minmax_element(entries.begin(), entries.end(),
                                                       [](const entry &a, const entry &b) { return a.number < b.number; });
    // A range at most four times the entries' number is indexed directly.
    by_range_ = !entries.empty() && highest->number - lowest->number < 4 * entries.size() + 16;
    if (by_range_) {
        lowest_ = lowest->number;
        slots_.assign(static_cast<std::size_t>(highest->number - lowest_) + 1, slot{});
    } else {
        // Ten entries need 22 slots and get 32.
        std::size_t size = 16;
        while (size < 2 * entries.size() + 2)
            size *= 2;
        slots_.assign(size, slot{});
    }
    for (const entry &e : entries) {
        slot &found = slots_[slot_of(e.number)];
        if (!found.name)  // the first entry with a number wins
            found = slot{e.number, e.name, std::strlen(e.name)};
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
    const std::size_t at = slot_of(data_word_of(number));
    // The size test must come first: that index lies past the table.
    if (at == slots_.size() || !slots_[at].name)
        return {};
    return std::string_view(slots_[at].name, slots_[at].length);
}

}  // namespace rptlink

extern "C" RPTLINK_API void get_item_name(rl_list list, int number, char *name)
{
    if (!name)
        return;
    // Stays as the result when no entry matches.
    name[0] = '\0';
    rptlink::guarded_void([&] {
        // The caller's buffer holds 512 bytes; a longer name is cut there.
        rptlink::copy_to_caller_buffer(name, RPTLINK_NAME_SIZE, rptlink::item_name(list, number));
    });
}
