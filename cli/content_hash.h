// A small, fast content hash for telling whether an input changed since the outputs were made
// from it: 64 bits, four lanes of multiply and rotate over 32-byte stripes (several gigabytes a
// second), the tail and the length mixed in at the end, shown as 16 hex digits. Not for security.
#ifndef RPTLINK_CLI_CONTENT_HASH_H
#define RPTLINK_CLI_CONTENT_HASH_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rptlink::cli {

class content_hash {
public:
    content_hash();
    void add(std::string_view bytes);
    // A field of its own: its length first, so that ("ab", "c") and ("a", "bc") differ.
    void add_field(std::string_view bytes);
    std::uint64_t value() const;
    std::string hex() const;

private:
    void add_stripe(const char *stripe);
    std::array<std::uint64_t, 4> lanes_;
    std::array<char, 32> pending_{};
    std::size_t pending_size_ = 0;
    std::uint64_t length_ = 0;
};

// The hash of a file's bytes, or nothing when it cannot be read.
std::optional<std::string> hash_of_file(const std::string &path);

// The hash of a text, as hex.
std::string hash_of_text(std::string_view text);

}  // namespace rptlink::cli

#endif
