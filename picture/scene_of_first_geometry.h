#pragma once
// The scene of a run's first geometry, collected as the run goes by it:
// bounded whatever the input (title_bytes_kept, atom_limit).

#include "geometry/atom_record.h"
#include "geometry/coordinates.h"
#include "geometry/run/first_geometry_observer.h"
#include "picture/scene.h"

#include <string>
#include <string_view>

namespace picture {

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

}  // namespace picture
