/*
 * Hashes a stream of bytes into 64 bits and shows the result as hex. add runs whole 32-byte
 * stripes through the four lanes and keeps a rest of at most 31 bytes in pending_ for the next
 * call, so the same bytes give the same hash however they are split over calls. value folds lanes,
 * rest and total length together without changing them, so it can be read midway and adding can go
 * on.
 */
#include "content_hash.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace rptlink::cli {

namespace {

constexpr std::uint64_t prime_1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime_2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime_3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime_4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime_5 = 0x27D4EB2F165667C5ULL;

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
constexpr std::uint64_t rotated(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t word_at(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t mixed(std::uint64_t lane, std::uint64_t word) { return rotated(lane + word * prime_2, 31) * prime_1; }

}  // namespace

content_hash::content_hash() : lanes_{prime_1 + prime_2, prime_2, 0, 0ULL - prime_1} {}

void content_hash::add_stripe(const char *stripe)
{
    for (int lane = 0; lane < 4; ++lane)
        lanes_[lane] = mixed(lanes_[lane], word_at(stripe + 8 * lane));
}

void content_hash::add(std::string_view bytes)
{
    length_ += bytes.size();
    const char *next = bytes.data();
    std::size_t left = bytes.size();
    // A rest from an earlier call is filled up first. With 20 bytes pending, adding 50 takes 12 to
    // complete a stripe, hashes 32 more straight from the input and leaves 6 pending.
    if (pending_size_ > 0) {
        const std::size_t taken = std::min(left, pending_.size() - pending_size_);
        std::memcpy(pending_.data() + pending_size_, next, taken);
        pending_size_ += taken;
        next += taken;
        left -= taken;
        if (pending_size_ < pending_.size())
            return;
        add_stripe(pending_.data());
        pending_size_ = 0;
    }
    for (; left >= pending_.size(); next += pending_.size(), left -= pending_.size())
        add_stripe(next);
    std::memcpy(pending_.data(), next, left);
    pending_size_ = left;
}

void content_hash::add_field(std::string_view bytes)
{
    // The colon ends the length: without it the field "1" would give "11", which is also how an
    // eleven-byte field starts.
    add(std::to_string(bytes.size()) + ":");
    add(bytes);
}

std::uint64_t content_hash::value() const
{
    std::uint64_t hash = prime_5;
    // Below 32 bytes no stripe has been mixed and the lanes still hold their seeds, so they are
    // left out.
    if (length_ >= pending_.size()) {
        hash = rotated(lanes_[0], 1) + rotated(lanes_[1], 7) + rotated(lanes_[2], 12) + rotated(lanes_[3], 18);
        for (const std::uint64_t lane : lanes_)
            hash = (hash ^ mixed(0, lane)) * prime_1 + prime_4;
    }
    hash += length_;
    std::size_t at = 0;
    for (; at + 8 <= pending_size_; at += 8)
        hash = rotated(hash ^ mixed(0, word_at(pending_.data() + at)), 27) * prime_1 + prime_4;
    for (; at < pending_size_; ++at)
        hash = rotated(hash ^ (static_cast<unsigned char>(pending_[at]) * prime_5), 11) * prime_1;
    hash ^= hash >> 33;
    hash *= prime_2;
    hash ^= hash >> 29;
    hash *= prime_3;
    hash ^= hash >> 32;
    return hash;
}

std::string content_hash::hex() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value()));
    return text;
}

std::optional<std::string> hash_of_file(const std::string &path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    content_hash hash;
    const std::unique_ptr<char[]> block(new char[1 << 16]);
    for (;;) {
        const std::size_t got = std::fread(block.get(), 1, 1 << 16, file.get());
        hash.add(std::string_view(block.get(), got));
        if (got < (1 << 16))
            break;
    }
    // A read error ends the loop with a short block just as the end of the file does; without this
    // test a file read in part would get a hash.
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
