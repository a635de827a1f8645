// The line reader against a model of its rule over the input's bytes: pieces of at most
// capacity - 1 characters that end after a line end, "\r\n" read as "\n", a piece seen up to
// a NUL byte, and positions that are byte offsets. Read with each of the readers' capacities,
// also taking the pieces that stand in a block in runs, with a capacity changing from read to
// read, from positions sought at random, and skipping to the pieces that start with a form feed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/line_reader.h"
#include "fuzz_support.h"

namespace {

using namespace rptlink::fuzz;

// The rule, read off the bytes.
class model_reader {
public:
    explicit model_reader(std::string_view bytes) : bytes_(bytes) {}

    bool read_line(std::string &line, std::size_t capacity)
    {
        line.clear();
        if (capacity < 2)
            return false;
        while (line.size() < capacity - 1) {
            if (position_ >= bytes_.size()) {
                at_end_ = true;
                break;
            }
            char c = bytes_[position_++];
            if (c == '\r') {
                if (position_ >= bytes_.size())
                    at_end_ = true;
                else if (bytes_[position_] == '\n')
                    c = '\n', ++position_;
            }
            line.push_back(c);
            if (c == '\n')
                break;
        }
        if (line.empty())
            return false;
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
            line.resize(nul);
        return true;
    }

    void seek(std::size_t position) { position_ = position, at_end_ = false; }
    long tell() const { return static_cast<long>(position_); }
    bool at_end() const { return at_end_; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    bool at_end_ = false;
};

// A small generator of capacities and positions, seeded from the input.
class sequence {
public:
    explicit sequence(std::string_view bytes)
    {
        for (unsigned char c : bytes)
            state_ = (state_ ^ c) * 1099511628211ULL;
    }
    std::size_t next(std::size_t bound)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return bound == 0 ? 0 : static_cast<std::size_t>(state_ >> 33) % bound;
    }

private:
    uint64_t state_ = 14695981039346656037ULL;
};

// One read by both; false when both found nothing more.
bool read_both(rptlink::line_reader &reader, model_reader &model, std::size_t capacity)
{
    std::string line, expected;
    const bool read = reader.read_line(line, capacity);
    const bool expected_read = model.read_line(expected, capacity);
    check(read == expected_read, "a read found a piece where the rule finds none, or the other way");
    check(line == expected, "a piece differs from the rule");
    check(reader.tell() == model.tell(), "the position after a read differs from the rule");
    check(reader.at_end() == model.at_end(), "the end is seen where the rule does not see it, or the other way");
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static const std::string path = scratch_file("lines.txt");
    const std::string_view input = as_text(data, size);
    write_bytes(path, input);

    // Each capacity of the library's readers, and the smallest ones.
    constexpr std::array<std::size_t, 8> capacities{2, 3, 4, rptlink::contents_line_capacity,
                                                    rptlink::statistics_line_capacity,
                                                    rptlink::scanner_line_capacity,
                                                    rptlink::template_line_capacity, 4096};
    for (std::size_t capacity : capacities) {
        rptlink::line_reader reader = rptlink::line_reader::open(path);
        check(static_cast<bool>(reader), "cannot open the input");
        model_reader model(input);
        for (std::size_t reads = 0; read_both(reader, model, capacity); ++reads)
            check(reads <= size, "more pieces than bytes");
    }

    // The pieces as a whole-report scan takes them, from blocks of a size made from the input:
    // those that stand in the block in runs, each other one on its own.
    sequence blocks(input);
    for (std::size_t capacity : capacities) {
        rptlink::line_reader reader(rptlink::open_for_reading(path), 1 + blocks.next(70));
        model_reader model(input);
        std::string expected;
        const auto take = [&](std::string_view piece) {
            check(model.read_line(expected, capacity) && piece == expected, "a piece of a run differs from the rule");
            check(reader.tell() == model.tell(), "the position after a piece of a run differs from the rule");
            check(reader.at_end() == model.at_end(), "the end is seen where the rule does not see it, or the other way");
        };
        std::string_view piece;
        for (std::size_t reads = 0;; ++reads) {
            check(reads <= size + 1, "more pieces than bytes");
            if (reader.read_pieces_in_block(capacity, take))
                continue;
            const bool read = reader.read_piece(piece, capacity);
            const bool expected_read = model.read_line(expected, capacity);
            check(read == expected_read && (!read || piece == expected), "a piece after a run differs from the rule");
            check(reader.tell() == model.tell(), "the position after a read differs from the rule");
            if (!read)
                break;
        }
    }

    // The pieces that start with a form feed, as the project report load skips to them.
    for (std::size_t capacity : capacities) {
        rptlink::line_reader reader(rptlink::open_for_reading(path), 1 + blocks.next(70));
        model_reader model(input);
        std::string expected;
        std::string_view piece;
        rptlink::file_offset start = -1;
        for (std::size_t reads = 0;; ++reads) {
            check(reads <= size + 1, "more pieces than bytes");
            const bool read = reader.read_piece_starting_with('\f', piece, capacity, start);
            long expected_start = model.tell();
            bool expected_read = false;
            while ((expected_read = model.read_line(expected, capacity)) && (expected.empty() || expected[0] != '\f'))
                expected_read = false, expected_start = model.tell();
            check(read == expected_read && (!read || piece == expected), "a piece skipped to differs from the rule");
            check(!read || start == expected_start, "a piece skipped to starts elsewhere than by the rule");
            check(reader.tell() == model.tell(), "the position after a skip differs from the rule");
            check(reader.at_end() == model.at_end(), "the end is seen where the rule does not see it, or the other way");
            if (!read)
                break;
        }
    }

    // A capacity changing from read to read (0 and 1 read nothing), and reads from positions
    // sought at random, in the input and past its end.
    sequence random(input);
    rptlink::line_reader reader = rptlink::line_reader::open(path);
    model_reader model(input);
    for (std::size_t reads = 0; reads <= 2 * size + 8; ++reads) {
        const std::size_t capacity = random.next(600);
        if (random.next(8) == 0) {
            const std::size_t position = random.next(size + 3);
            check(reader.seek(static_cast<long>(position)), "a seek was refused");
            model.seek(position);
        }
        if (!read_both(reader, model, capacity) && capacity >= 2 && model.tell() >= static_cast<long>(size))
            break;
    }
    return 0;
}
