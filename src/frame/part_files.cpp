#include "part_files.h"

#include "paths.h"

namespace rptlink {

std::string part_file_stem(std::string_view directory, piece_kind kind, long number)
{
    std::string stem(directory);
    stem.push_back(piece_table[kind].part_file_letter);
    stem += six_digits(number);
    return stem;
}

piece_file part_files::open_next_piece(piece_kind kind, int number)
{
    piece_file piece;
    auto &files = files_[kind];
    const auto existing = files.find(number);
    piece.first = existing == files.end();
    if (!piece.first) {
        piece.file = output_file(open_for_appending(existing->second.path()));
        return piece;
    }
    new_own_file created = create_own_file(part_file_stem(directory_, kind, number), ".tmp");
    if (created.file)
        files.emplace(number, std::move(created.name));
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
    return found == files_[kind].end() ? std::string() : found->second.path();
}

void part_files::remove(int number)
{
    for (piece_kind kind : piece_kinds)
        files_[kind].erase(number);
}

}  // namespace rptlink
