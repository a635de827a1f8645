/*
 * Keeps one map per piece kind from item number to the number in that item's part file name, and
 * rebuilds paths from it when needed. An item's first piece creates the file and enters it in the
 * map; later pieces find the entry and append. Removal goes through the same maps, so a file
 * without an entry is not found.
 */
#include "part_files.h"

#include <cstdio>

#include "paths.h"

namespace rptlink {

std::string part_file_stem(std::string_view directory, piece_kind kind, long number)
{
    std::string stem(directory);
    stem.push_back(piece_table[kind].part_file_letter);
    stem += six_digits(number);
    return stem;
}

namespace {

constexpr std::string_view part_file_extension = ".tmp";
// The letter, an item number's digits and the suffix of a file of the call's own.
constexpr std::size_t part_file_name_room = 1 + 16 + 48 + part_file_extension.size();

}  // namespace

part_files::part_files(std::string directory) : directory_(std::move(directory))
{
    removal_path_.reserve(directory_.size() + part_file_name_room);
}

part_files::~part_files()
{
    for (piece_kind kind : piece_kinds)
        for (const auto &[number, n] : files_[kind])
            remove_own_file(removal_path(kind, number, n));
}

const char *part_files::removal_path(piece_kind kind, int number, unsigned long n) noexcept
{
    char name[24];
    // Must spell the name as part_file_stem does, 42 giving P000042, or removal would miss the
    // file. The longest int takes 11 characters, so letter and terminator make 13 of the 24.
    const int length = std::snprintf(name, sizeof name, "%c%06d", piece_table[kind].part_file_letter, number);
    removal_path_.assign(directory_);
    removal_path_.append(name, static_cast<std::size_t>(length));
    append_own_file_suffix(removal_path_, n, part_file_extension);
    return removal_path_.c_str();
}

piece_file part_files::open_next_piece(piece_kind kind, int number)
{
    piece_file piece;
    piece.first = !written(kind, number);
    if (!piece.first) {
        piece.file = output_file(open_for_appending(path(kind, number)));
        return piece;
    }
    new_own_file created = create_own_file(part_file_stem(directory_, kind, number), part_file_extension);
    // A failed creation leaves no entry, so the item's next piece tries to create the file again.
    if (created.file) {
        files_[kind].emplace(number, created.n);
        created.name.moved();  // the part files are removed by number from now on
    }
    piece.file = std::move(created.file);
    return piece;
}

bool part_files::write_piece(piece_kind kind, int number, std::string_view text)
{
    piece_file piece = open_next_piece(kind, number);
    if (!piece.file)
        return false;
    piece.file.write(text);
    piece.file.write("\n");
    return piece.file.close();
}

std::string part_files::path(piece_kind kind, int number) const
{
    const auto found = files_[kind].find(number);
    if (found == files_[kind].end())
        return {};
    return own_file_name(part_file_stem(directory_, kind, number), found->second, part_file_extension);
}

void part_files::remove(int number)
{
    for (piece_kind kind : piece_kinds)
        if (const auto found = files_[kind].find(number); found != files_[kind].end()) {
            // The path is built before the erase, which invalidates found. Afterwards written() is
            // false, and another piece for this number would start a new file.
            remove_own_file(removal_path(kind, number, found->second));
            files_[kind].erase(found);
        }
}

}  // namespace rptlink
