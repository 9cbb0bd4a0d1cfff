#pragma once
// Whoever asks to see the first geometry of a run go by, as read and as
// written: its title in pieces, each atom, then whole() once its last atom
// is written. A run ended inside it never says whole(). Nothing of later
// geometries. With a second thread the calls come from that thread; what
// they leave is the caller's once the run's conversion has returned.

#include "geometry/atom_record.h"

#include <string_view>

namespace geometry {

class FirstGeometryObserver {
public:
    virtual void title(std::string_view piece) = 0;
    virtual void atom(const AtomRecord& read, const AtomRecord& written) = 0;
    virtual void whole() = 0;

protected:
    ~FirstGeometryObserver() = default;
};

}  // namespace geometry
