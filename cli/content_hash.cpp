#include "content_hash.h"

#include <cstdio>
#include <memory>

namespace rptlink::cli {

void content_hash::add(std::string_view bytes)
{
    std::uint64_t state = state_;
    for (const char c : bytes) {
        state ^= static_cast<unsigned char>(c);
        state *= 0x100000001b3ULL;
    }
    state_ = state;
}

void content_hash::add_field(std::string_view bytes)
{
    add(std::to_string(bytes.size()) + ":");
    add(bytes);
}

std::string content_hash::hex() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
    return text;
}

std::optional<std::string> hash_of_file(const std::string &path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    content_hash hash;
    std::string block(1 << 16, '\0');
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        hash.add(std::string_view(block.data(), got));
        if (got < block.size())
            break;
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    return hash.hex();
}

std::string hash_of_text(std::string_view text)
{
    content_hash hash;
    hash.add(text);
    return hash.hex();
}

}  // namespace rptlink::cli
