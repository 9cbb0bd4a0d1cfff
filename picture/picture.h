#pragma once
// The picture of a turn: the first geometry of a run before and after the
// turn, side by side, as one SVG file of plain text.
//
// Both panels show the standard view (X to the right, Y up, seen from +Z,
// orthographic) at one scale and centre, so that the turn is what changes.
// Atoms are shaded discs drawn back to front, coloured and sized by element
// (elements.h, the leading integer read as the atomic number); bonds are
// lines (bonds.h), one set from the coordinates as read for both panels. An
// axis cross in each panel marks the turn's axis; the caption gives the
// title, the turn ("30° about Z"), the atoms left out and a legend of the
// leading integers present. Discs and bonds that nearer discs hide are left
// out (coverage.h), so crowds of atoms stay small and quick to show.

#include "geometry/atom_record.h"
#include "geometry/rotation.h"
#include "geometry/run/first_geometry_observer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

inline constexpr std::size_t atom_limit = 20000;             // atoms drawn at most, the first in file order
inline constexpr std::size_t title_bytes_kept = 1024;        // a caller keeps at most this many bytes of the title
inline constexpr std::size_t title_characters = 200;         // shown, then "…" (1024 bytes hold at least 256)
inline constexpr std::size_t size_limit = 8 * 1024 * 1024;  // the SVG is never larger

struct Atom {
    std::int32_t leading;
    double x, y, z;
};

// A run's first geometry, as read and as written, and its turn.
struct Scene {
    std::string title;         // as read: any bytes, at most title_bytes_kept
    bool title_cut = false;    // the title went on beyond what `title` holds
    std::vector<Atom> before;  // as read, in file order, at most atom_limit
    std::vector<Atom> after;   // the same atoms as the output holds them (written with 6 decimals, read back)
    std::int64_t atoms_beyond_limit = 0;  // atoms of the geometry not in the vectors
    geometry::Axis axis = geometry::Axis::x;
    std::string angle_text;  // degrees as the user gave it (any bytes)
};

// Always well-formed XML, at most size_limit bytes. An atom with a
// non-finite coordinate in either vector is left out of both panels and
// counted in the caption. Atoms beyond atom_limit in the vectors are not
// drawn and count as beyond the limit; atoms of the longer vector beyond
// the shorter one are ignored.
std::string render_svg(const Scene& scene);

// The same, at most `byte_limit` bytes (at least 4096): bonds are left out
// first (the caption says so), then all but a note.
std::string render_svg(const Scene& scene, std::size_t byte_limit);

// The scene of a run's first geometry, collected as the run goes by it:
// bounded whatever the input (title_bytes_kept, atom_limit).
class SceneOfFirstGeometry final : public geometry::FirstGeometryObserver {
public:
    SceneOfFirstGeometry(geometry::Axis axis, std::string angle_text);

    void title(std::string_view piece) override;
    void atom(const geometry::AtomRecord& read, const geometry::AtomRecord& written) override;
    void whole() override { whole_ = true; }

    // Whether the run went through the whole first geometry.
    bool is_whole() const { return whole_; }
    const Scene& scene() const { return scene_; }

private:
    Scene scene_;
    bool whole_ = false;
};

// Where the panels stand, in the SVG's pixels; each panel's centre is the
// view's centre.
inline constexpr double picture_width = 880;
inline constexpr double panel_size = 400;
inline constexpr double panel_top = 40;
inline constexpr double panel_left[2] = {20, 460};  // before, after

}  // namespace picture
