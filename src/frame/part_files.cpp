/*
 * Names and fills the part files, with written_ deciding between creating a file and appending to
 * it.
 */
#include "part_files.h"

#include "paths.h"

namespace rptlink {

std::string part_file_path(std::string_view directory, piece_kind kind, long number)
{
    std::string path(directory);
    path.push_back(piece_table[kind].part_file_letter);
    path += six_digits(number);
    path += ".tmp";
    return path;
}

piece_file part_files::open_next_piece(piece_kind kind, int number)
{
    piece_file piece;
    // Must be asked before the insert below, which would make every piece look like a later one.
    piece.first = !written(kind, number);
    const std::string file_path = path(kind, number);
    piece.file = output_file(piece.first ? create_for_writing(file_path) : open_for_appending(file_path));
    // Recorded only once open, so after a failed create the next piece creates again instead of
    // appending.
    if (piece.file)
        written_[kind].insert(number);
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

}  // namespace rptlink
