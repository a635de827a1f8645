// A small, fast content hash for telling whether an input changed since the outputs were made
// from it: 64-bit FNV-1a over the bytes, shown as 16 hex digits. Not for security.
#ifndef RPTLINK_CLI_CONTENT_HASH_H
#define RPTLINK_CLI_CONTENT_HASH_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rptlink::cli {

class content_hash {
public:
    void add(std::string_view bytes);
    // A field of its own: its length first, so that ("ab", "c") and ("a", "bc") differ.
    void add_field(std::string_view bytes);
    std::uint64_t value() const { return state_; }
    std::string hex() const;

private:
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

// The hash of a file's bytes, or nothing when it cannot be read.
std::optional<std::string> hash_of_file(const std::string &path);

// The hash of a text, as hex.
std::string hash_of_text(std::string_view text);

}  // namespace rptlink::cli

#endif
