// The kinds of item sheet that a title line opens. The host receives them as numbers (the data
// word of its item-number list, the page scanner's kind), and a page's caption follows them.
#ifndef RPTLINK_FRAME_SHEET_KINDS_H
#define RPTLINK_FRAME_SHEET_KINDS_H

namespace rptlink {

enum class sheet_kind : int {
    none = 0,
    equipment = 1,      // equipment item design data sheet
    component = 2,      // component data sheet
    area_bulk = 3,      // area bulk report
    bulk_material = 4,  // bulk material design data sheet
};

constexpr int kind_number(sheet_kind kind) { return static_cast<int>(kind); }

}  // namespace rptlink

#endif
