#pragma once
// What sets the two builds of the tool apart, each in one place: its design,
// its atom layout and whether a run reports its count.
//
//   frameturn:  the "Bond Table" check box chooses the layout; a run ends
//               with "N geometries.".
//   frameturnb: always the bond-table layout, no check box, silent, and a
//               window of its own size and place.

#include "ui_Unit1.h"
#include "ui_Unit1b.h"

namespace tool {

struct Frameturn {
    using Design = Ui::TForm1;  // Unit1.ui
    static constexpr bool bond_table_only = false;
    static constexpr bool reports_count = true;
};

struct Frameturnb {
    using Design = Ui::TForm1b;  // Unit1b.ui
    static constexpr bool bond_table_only = true;
    static constexpr bool reports_count = false;
};

}  // namespace tool
