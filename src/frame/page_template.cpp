#include "page_template.h"

#include <algorithm>
#include <array>

#include "byte_order_mark.h"
#include "placeholder.h"
#include "report_lines.h"
#include "sheet_kinds.h"

namespace rptlink {

page_piece::page_piece(const std::string &path)
    : reader_(line_reader::open(path)), present_(static_cast<bool>(reader_))
{
}

void page_piece::insert_into(output_file &page)
{
    if (!reader_)
        return;
    reader_.copy_rest_to(page, template_line_capacity);
    reader_ = line_reader(unique_file());
}

std::string_view sheet_caption(int kind)
{
    switch (static_cast<sheet_kind>(kind)) {
    case sheet_kind::equipment:
        return "Equipment Design Data";
    case sheet_kind::component:
        return "Component Design Data";
    case sheet_kind::area_bulk:
        return "Area Bulks Report";
    case sheet_kind::bulk_material:
        return "Bulks Design Data";
    default:
        return "Design Data";
    }
}

namespace {

// How a token is filled.
enum class fill_rule {
    value,        // replaced by its value
    link,         // a link to a piece: the whole line goes when the piece is absent
    destination,  // a piece's anchor: stays in the line, unreplaced, when the piece is absent
};

enum class token_value { item_name, item_number, time, sheet_caption, summary_caption, bulk_caption, piece_anchor };

struct template_token {
    std::string_view text;
    fill_rule rule;
    token_value value;
    piece_kind piece = piece_kind::page;  // whose anchor a link or a destination names
};

// Every line gets one substitution per token, each on the token's first occurrence, in this
// order: a token that an earlier value brought into the line is replaced when its turn comes.
constexpr std::array<template_token, 12> template_tokens{{
    {"_ITEM_NAME_", fill_rule::value, token_value::item_name},
    {"_ITEM_NUM_", fill_rule::value, token_value::item_number},
    {"_TIME_", fill_rule::value, token_value::time},
    {"_TARGET_PAGE_", fill_rule::link, token_value::piece_anchor, piece_kind::page},
    {"_ITEM_PAGE_LINK_", fill_rule::value, token_value::sheet_caption},
    {"_TARGET_MAXI_", fill_rule::link, token_value::piece_anchor, piece_kind::summary},
    {"_MAXI_BLOCK_LINK_", fill_rule::value, token_value::summary_caption},
    {"_TARGET_BULK_", fill_rule::link, token_value::piece_anchor, piece_kind::bulk},
    {"_BULK_LINK_", fill_rule::value, token_value::bulk_caption},
    {"_DEST_PAGE_", fill_rule::destination, token_value::piece_anchor, piece_kind::page},
    {"_DEST_BULK_", fill_rule::destination, token_value::piece_anchor, piece_kind::bulk},
    {"_DEST_MAXI_", fill_rule::destination, token_value::piece_anchor, piece_kind::summary},
}};

std::string_view value_of(const template_token &token, const page_values &values)
{
    switch (token.value) {
    case token_value::item_name:
        return values.name;
    case token_value::item_number:
        return values.number;
    case token_value::time:
        return values.time;
    case token_value::sheet_caption:
        return values.sheet_caption;
    case token_value::summary_caption:
        return "Summary Information";
    case token_value::bulk_caption:
        return "Detailed Bulks";
    case token_value::piece_anchor:
        break;
    }
    return values.anchors[token.piece];
}

void fill_line(std::string &line, const page_values &values, const per_piece<page_piece> &pieces)
{
    for (const template_token &token : template_tokens) {
        switch (token.rule) {
        case fill_rule::value:
            substitute_placeholder(line, token.text, value_of(token, values));
            break;
        case fill_rule::link:
            if (!contains(line, token.text))
                break;
            if (pieces[token.piece].present())
                substitute_placeholder(line, token.text, value_of(token, values));
            else
                line.clear();
            break;
        case fill_rule::destination:
            if (pieces[token.piece].present())
                substitute_placeholder(line, token.text, value_of(token, values));
            break;
        }
    }
}

bool holds_a_token(std::string_view line)
{
    return std::any_of(template_tokens.begin(), template_tokens.end(),
                       [line](const template_token &token) { return contains(line, token.text); });
}

}  // namespace

page_template::page_template(line_reader &source)
{
    std::string line;
    while (source.read_line(line, template_line_capacity)) {
        if (lines_.empty())
            drop_byte_order_mark(line);
        // A line without a token is written as it stands: no substitution can change it.
        template_line read{line, holds_a_token(line), {}};
        for (piece_kind kind : piece_kinds)
            read.marks_held[kind] = contains(line, insertion_mark(kind));
        lines_.push_back(std::move(read));
    }
}

void page_template::write_page(output_file &page, const page_values &values, per_piece<page_piece> &pieces) const
{
    std::string line;
    for (const template_line &template_line : lines_) {
        if (template_line.filled) {
            line = template_line.text;
            fill_line(line, values, pieces);
            page.write(line);
        } else {
            page.write(template_line.text);
        }
        // The insertion marks stay in the written line; each piece follows the first of them.
        for (piece_kind kind : piece_kinds)
            if (template_line.filled ? contains(line, insertion_mark(kind)) : template_line.marks_held[kind])
                pieces[kind].insert_into(page);
    }
}

}  // namespace rptlink
