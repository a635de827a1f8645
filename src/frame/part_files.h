// The pieces of an item's page and the part files that hold them until the page is written.
// Both splitters cut an item into the same three pieces: its page text (the sheet, or the design
// data page of a project report), its block (the summary block, or the component block) and its
// detailed bulk lines. Each piece has its part file letter and the template's insertion mark.
#ifndef RPTLINK_FRAME_PART_FILES_H
#define RPTLINK_FRAME_PART_FILES_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "files.h"
#include "own_files.h"

namespace rptlink {

enum class piece_kind : std::size_t { page, summary, bulk };

// In the order the template writer inserts them.
inline constexpr std::array<piece_kind, 3> piece_kinds{piece_kind::page, piece_kind::summary, piece_kind::bulk};

// One value for each piece kind.
template <typename T>
struct per_piece {
    std::array<T, piece_kinds.size()> values{};

    constexpr T &operator[](piece_kind kind) { return values[static_cast<std::size_t>(kind)]; }
    constexpr const T &operator[](piece_kind kind) const { return values[static_cast<std::size_t>(kind)]; }
};

struct piece_traits {
    char part_file_letter;            // "<dir>P000042.<pid>-<n>.tmp"
    std::string_view insertion_mark;  // the piece follows the first template line that holds it
};

inline constexpr per_piece<piece_traits> piece_table{{{
    {'P', "_ITEM_PAGE_"},
    {'M', "_ITEM_MAXI_"},
    {'B', "_ITEM_BULK_"},
}}};

constexpr std::string_view insertion_mark(piece_kind kind) { return piece_table[kind].insertion_mark; }

// "<dir>P000042": the directory with its separator, the piece's letter, the item number; the
// part file is a file of the call's own of that stem, "<dir>P000042.<pid>-<n>.tmp" (own_files.h).
std::string part_file_stem(std::string_view directory, piece_kind kind, long number);

// A part file opened for the next piece of an item.
struct piece_file {
    output_file file;    // not open when it cannot be created
    bool first = false;  // this piece created the file
};

// The part files of one splitter call. The first piece of a kind for an item number creates the
// item's file; every later piece of that kind for the number within the call is appended to it,
// so that none of the item's text is lost. The files are the call's own: no other call, and no
// file a user keeps under a part file's plain name, ever meets them, and they are all removed
// when the call ends, whatever its result.
class part_files {
public:
    // The output directory, with its separator.
    explicit part_files(std::string directory);
    part_files(const part_files &) = delete;
    part_files &operator=(const part_files &) = delete;
    ~part_files();

    const std::string &directory() const { return directory_; }

    piece_file open_next_piece(piece_kind kind, int number);
    // Writes one piece followed by a line end; false when it did not reach the file whole.
    bool write_piece(piece_kind kind, int number, std::string_view text);

    bool written(piece_kind kind, int number) const { return files_[kind].count(number) != 0; }
    // The part file of a piece written; empty for one that was not.
    std::string path(piece_kind kind, int number) const;
    // Removes the part files of an item, once its page holds them.
    void remove(int number);

private:
    // Makes the path of a part file in removal_path_, with no allocation.
    const char *removal_path(piece_kind kind, int number, unsigned long n) noexcept;

    std::string directory_;
    // The number in the name of each item's part file (own_files.h), by item number: a split of
    // many items keeps no paths.
    per_piece<std::unordered_map<int, unsigned long>> files_;
    // Room for any part file's path, made when the call begins, so that its files are removed
    // also when memory has run out.
    std::string removal_path_;
};

}  // namespace rptlink

#endif
