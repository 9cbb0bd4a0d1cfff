/*
 * Gathers title pieces and atom pairs into one bounded Scene, counting the atoms it drops.
 */
#include "picture/scene_of_first_geometry.h"

#include "geometry/atom_line.h"

#include <algorithm>

namespace picture {

SceneOfFirstGeometry::SceneOfFirstGeometry(geometry::Axis axis, std::string angle_text)
{
    scene_.axis = axis;
    scene_.angle_text = std::move(angle_text);
}

void SceneOfFirstGeometry::title(std::string_view piece)
{
    // The inner min keeps the unsigned subtraction from wrapping; with 1000 bytes held, room is
    // 24, so a 30-byte piece loses 6.
    const std::size_t room = title_bytes_kept - std::min(title_bytes_kept, scene_.title.size());
    scene_.title.append(piece.substr(0, room));
    scene_.title_cut = scene_.title_cut || piece.size() > room;
}

void SceneOfFirstGeometry::atom(const geometry::AtomRecord& read, const geometry::AtomRecord& written)
{
    // Both vectors grow together, so checking one bounds both.
    if (scene_.before.size() == atom_limit) {
        ++scene_.atoms_beyond_limit;
        return;
    }
    using geometry::as_written;
    scene_.before.push_back({read.leading, read.x, read.y, read.z});
    scene_.after.push_back({read.leading, as_written(written.x), as_written(written.y), as_written(written.z)});
}

}  // namespace picture
