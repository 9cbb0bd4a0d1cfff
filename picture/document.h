#pragma once
// The picture of a turn: the first geometry of a run before and after the
// turn, side by side, as one SVG file of plain text.
//
// Both panels show one view (view.h), so that the turn is what changes.
// Atoms are shaded discs drawn back to front, coloured and sized by element
// (elements.h, the leading integer read as the atomic number); bonds are
// lines (bonds.h), one set from the coordinates as read for both panels. An
// axis cross in each panel marks the turn's axis; the caption gives the
// title, the turn ("30° about Z"), the atoms left out and a legend of the
// leading integers present. Discs and bonds that nearer discs hide are left
// out (panel.h).

#include "picture/scene.h"

#include <cstddef>
#include <string>

namespace picture {

inline constexpr std::size_t size_limit = 8 * 1024 * 1024;  // the SVG is never larger

// Always well-formed XML, at most size_limit bytes. An atom with a
// non-finite coordinate in either vector is left out of both panels and
// counted in the caption. Atoms beyond atom_limit in the vectors are not
// drawn and count as beyond the limit; atoms of the longer vector beyond
// the shorter one are ignored.
std::string render_svg(const Scene& scene);

// The same, at most `byte_limit` bytes (at least 4096): bonds are left out
// first (the caption says so), then all but a note.
std::string render_svg(const Scene& scene, std::size_t byte_limit);

}  // namespace picture
