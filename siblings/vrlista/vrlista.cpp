// The list library stand-in: handles name lists in a registry; a list that is looked up by
// text keeps a hash index from entry text to the first position holding it, so look-ups by text
// take constant time.
#include "vrlista.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The texts of a list, each kept whole where it was stored while the list lives (a text handed
// out stays put), many to one allocation: blocks that grow with the list.
class text_store {
public:
    text_store() = default;
    text_store(const text_store &) = delete;
    text_store(text_store &&) noexcept = default;
    text_store &operator=(const text_store &) = delete;
    text_store &operator=(text_store &&) noexcept = default;

    // The text stored, with a terminating NUL.
    const char *add(std::string_view text)
    {
        const std::size_t needed = text.size() + 1;
        if (room_ < needed) {
            const std::size_t size = std::max(needed, next_block_);
            blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
            free_ = blocks_.back().get();
            room_ = size;
            next_block_ = std::min<std::size_t>(2 * next_block_, largest_block);
        }
        char *stored = free_;
        if (!text.empty())
            std::memcpy(stored, text.data(), text.size());
        stored[text.size()] = '\0';
        free_ += needed;
        room_ -= needed;
        return stored;
    }

private:
    static constexpr std::size_t largest_block = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *free_ = nullptr;
    std::size_t room_ = 0, next_block_ = 256;
};

struct entry {
    const char *text;  // in the list's store
    std::size_t length;
    uint64_t data;
    std::string_view view() const { return std::string_view(text, length); }
};

// The index from entry text to the first position holding it is made when a list is first
// asked for a text, and kept up to date from then on; a list that is only appended to, read by
// position or copied never makes one, and a copy starts without it. It is an open-addressing
// table of positions; a change it cannot follow cheaply (an entry inserted in the middle, the
// first entry of a text given another text) drops it, to be made again at the next look-up.
class text_list {
public:
    text_list() = default;
    text_list(const text_list &other)
    {
        for (const entry &each : other.entries_)
            entries_.push_back(stored(each.view(), each.data));
    }
    text_list(text_list &&) noexcept = default;
    text_list &operator=(const text_list &) = delete;
    text_list &operator=(text_list &&) noexcept = default;

    int length() const { return static_cast<int>(entries_.size()); }

    const entry *at(int position) const
    {
        if (position < 0 || position >= length())
            return nullptr;
        return &entries_[static_cast<std::size_t>(position)];
    }

    void append(std::string_view text, uint64_t data)
    {
        entries_.push_back(stored(text, data));
        if (!indexed_)
            return;
        if (2 * entries_.size() > slots_.size())
            build_index();
        else
            note_position(length() - 1);
    }

    void insert(std::string_view text, int position, uint64_t data)
    {
        if (position < 0)
            position = 0;
        if (position >= length()) {
            append(text, data);
            return;
        }
        entries_.insert(entries_.begin() + position, stored(text, data));
        forget_index();  // every later position moved up by one
    }

    void replace(int position, std::string_view text, uint64_t data)
    {
        if (position < 0 || position >= length())
            return;
        entry &target = entries_[static_cast<std::size_t>(position)];
        if (target.view() != text) {
            const entry replacement = stored(text, data);
            if (indexed_ && slots_[slot_of(target.view())] == position + 1)
                forget_index();  // the text's first position is no longer this one
            target = replacement;
            if (indexed_)
                note_position(position);
        }
        target.data = data;
    }

    // Position of the first entry with exactly this text, or -1.
    int find(std::string_view text)
    {
        if (!indexed_)
            build_index();
        return slots_[slot_of(text)] - 1;
    }

    text_list sorted_copy() const
    {
        text_list copy(*this);
        std::stable_sort(copy.entries_.begin(), copy.entries_.end(),
                         [](const entry &a, const entry &b) { return a.view() < b.view(); });
        return copy;
    }

private:
    entry stored(std::string_view text, uint64_t data) { return entry{texts_.add(text), text.size(), data}; }

    // The slot that holds the text's first position, or the empty slot where it goes.
    std::size_t slot_of(std::string_view text) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(text) & mask;; slot = (slot + 1) & mask) {
            const int held = slots_[slot];
            if (held == 0 || entries_[static_cast<std::size_t>(held - 1)].view() == text)
                return slot;
        }
    }

    // Records a position for its text unless an earlier one holds the text already.
    void note_position(int position)
    {
        int &slot = slots_[slot_of(entries_[static_cast<std::size_t>(position)].view())];
        if (slot == 0 || slot > position + 1)
            slot = position + 1;
    }

    void build_index()
    {
        std::size_t size = 16;
        while (size < 2 * entries_.size() + 2)
            size *= 2;
        slots_.assign(size, 0);
        for (int position = 0; position < length(); ++position)
            note_position(position);
        indexed_ = true;
    }

    void forget_index()
    {
        slots_.clear();
        indexed_ = false;
    }

    text_store texts_;
    std::deque<entry> entries_;  // in blocks: an entry stays where it is written as the list grows
    bool indexed_ = false;
    std::vector<int> slots_;  // a position + 1, or 0 for an empty slot
};

// Handles count up from 1 and are never reused while the process runs.
class list_registry {
public:
    rl_list create()
    {
        rl_list handle = next_handle_++;
        lists_.emplace(handle, text_list{});
        return handle;
    }
    rl_list adopt(text_list list)
    {
        rl_list handle = next_handle_++;
        lists_.emplace(handle, std::move(list));
        return handle;
    }
    void remove(rl_list handle) { lists_.erase(handle); }
    text_list *find(rl_list handle)
    {
        auto found = lists_.find(handle);
        return found == lists_.end() ? nullptr : &found->second;
    }

private:
    rl_list next_handle_ = 1;
    std::unordered_map<rl_list, text_list> lists_;
};

list_registry &registry()
{
    static list_registry the_registry;
    return the_registry;
}

std::string_view text_of(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// Runs a list operation; an unknown handle reads as an empty list, writes to it are ignored,
// and nothing thrown (an allocation failure) leaves the library.
template <typename Result, typename Operation>
Result with_list(rl_list handle, Result fallback, Operation operation) noexcept
{
    try {
        text_list *list = registry().find(handle);
        return list ? operation(*list) : fallback;
    } catch (...) {
        return fallback;
    }
}

template <typename Operation>
void with_list(rl_list handle, Operation operation) noexcept
{
    try {
        if (text_list *list = registry().find(handle))
            operation(*list);
    } catch (...) {
    }
}

}  // namespace

extern "C" {

rl_list list2_create(void)
{
    try {
        return registry().create();
    } catch (...) {
        return 0;
    }
}

void list2_delete(rl_list list) { registry().remove(list); }

int list2_length(rl_list list)
{
    return with_list(list, 0, [](text_list &l) { return l.length(); });
}

void list2_append_to_end(rl_list list, const char *text, uint64_t data)
{
    with_list(list, [&](text_list &l) { l.append(text_of(text), data); });
}

void list2_append(rl_list list, const char *text, int data)
{
    // The int is widened with its sign.
    list2_append_to_end(list, text, static_cast<uint64_t>(static_cast<int64_t>(data)));
}

void list2_add_item(rl_list list, const char *text, int position, int data)
{
    with_list(list, [&](text_list &l) {
        l.insert(text_of(text), position, static_cast<uint64_t>(static_cast<int64_t>(data)));
    });
}

int list2_member(rl_list list, const char *text)
{
    return with_list(list, 0, [&](text_list &l) { return l.find(text_of(text)) >= 0 ? 1 : 0; });
}

const char *list2_get_item(rl_list list, int position, uint64_t *data)
{
    return with_list(list, static_cast<const char *>(nullptr), [&](text_list &l) -> const char * {
        const entry *found = l.at(position);
        if (!found)
            return nullptr;
        if (data)
            *data = found->data;
        return found->text;
    });
}

int list2_get_data(rl_list list, const char *text)
{
    return with_list(list, 0, [&](text_list &l) {
        const entry *found = l.at(l.find(text_of(text)));
        return found ? static_cast<int>(found->data) : 0;
    });
}

int list2_get_item_location(rl_list list, const char *text)
{
    return with_list(list, -1, [&](text_list &l) { return l.find(text_of(text)); });
}

void list2_replace_data_location(rl_list list, int position, const char *text, uint64_t data)
{
    with_list(list, [&](text_list &l) { l.replace(position, text_of(text), data); });
}

rl_list list2_copy(rl_list list)
{
    try {
        text_list *source = registry().find(list);
        return source ? registry().adopt(*source) : registry().create();
    } catch (...) {
        return 0;
    }
}

rl_list list2_copy_sorted(rl_list list)
{
    try {
        text_list *source = registry().find(list);
        return source ? registry().adopt(source->sorted_copy()) : registry().create();
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
