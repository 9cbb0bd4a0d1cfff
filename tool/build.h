#pragma once
// The two builds of the tool window, each made from its design:
//
//   frameturn:  the "Bond Table" check box chooses the layout; a run ends
//               with "N geometries.".
//   frameturnb: always the bond-table layout, no check box, silent, and a
//               window of its own size and place.

#include "tool/Unit1.h"

#include <memory>

namespace tool {

inline constexpr BuildTraits frameturn{.bond_table_only = false, .reports_count = true};
inline constexpr BuildTraits frameturnb{.bond_table_only = true, .reports_count = false};

std::unique_ptr<TForm1> make_frameturn(QWidget* parent = nullptr);   // Unit1.ui
std::unique_ptr<TForm1> make_frameturnb(QWidget* parent = nullptr);  // Unit1b.ui

}  // namespace tool
