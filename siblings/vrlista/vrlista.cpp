// The list library stand-in: handles name lists in a registry; a list that is looked up by
// text keeps a hash index from entry text to the positions holding it, so look-ups by text take
// constant time.
#include "vrlista.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct entry {
    std::string text;
    uint64_t data;
};

struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>{}(text);
    }
};

// The index from entry text to positions is made when a list is first asked for a text, and
// kept up to date from then on; a list that is only appended to, read by position or copied
// never makes one, and a copy starts without it.
class text_list {
public:
    text_list() = default;
    text_list(const text_list &other) : entries_(other.entries_) {}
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
        entries_.push_back(entry{std::string(text), data});
        if (indexed_)
            positions_of(text).push_back(length() - 1);
    }

    void insert(std::string_view text, int position, uint64_t data)
    {
        if (position < 0)
            position = 0;
        if (position >= length()) {
            append(text, data);
            return;
        }
        entries_.insert(entries_.begin() + position, entry{std::string(text), data});
        forget_index();  // every later position moved up by one
    }

    void replace(int position, std::string_view text, uint64_t data)
    {
        if (position < 0 || position >= length())
            return;
        entry &target = entries_[static_cast<std::size_t>(position)];
        if (target.text != text) {
            if (indexed_) {
                forget_position(target.text, position);
                std::vector<int> &positions = positions_of(text);
                positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
            }
            target.text.assign(text);
        }
        target.data = data;
    }

    // Position of the first entry with exactly this text, or -1.
    int find(std::string_view text)
    {
        if (!indexed_)
            build_index();
        auto found = index_.find(text);
        if (found == index_.end() || found->second.empty())
            return -1;
        return found->second.front();
    }

    text_list sorted_copy() const
    {
        text_list copy(*this);
        std::stable_sort(copy.entries_.begin(), copy.entries_.end(),
                         [](const entry &a, const entry &b) { return a.text < b.text; });
        return copy;
    }

private:
    std::vector<int> &positions_of(std::string_view text)
    {
        auto found = index_.find(text);
        if (found != index_.end())
            return found->second;
        return index_.emplace(std::string(text), std::vector<int>{}).first->second;
    }

    void forget_position(const std::string &text, int position)
    {
        auto found = index_.find(std::string_view(text));
        if (found == index_.end())
            return;
        std::vector<int> &positions = found->second;
        auto at = std::lower_bound(positions.begin(), positions.end(), position);
        if (at != positions.end() && *at == position)
            positions.erase(at);
        if (positions.empty())
            index_.erase(found);
    }

    void build_index()
    {
        index_.clear();
        index_.reserve(entries_.size());
        for (int position = 0; position < length(); ++position)
            positions_of(entries_[static_cast<std::size_t>(position)].text).push_back(position);
        indexed_ = true;
    }

    void forget_index()
    {
        index_.clear();
        indexed_ = false;
    }

    std::vector<entry> entries_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::vector<int>, text_hash, std::equal_to<>> index_;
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
        return found->text.c_str();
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
