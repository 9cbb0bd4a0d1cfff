/*
 * Writes counts and atoms to the output, showing the first geometry to its observer until the
 * query after its atoms.
 */
#include "geometry/run/writer.h"

#include "geometry/atom_line.h"

namespace geometry {

void Writer::end_failed_title()
{
    output_.write_line_end();
    // Drops a failure of the line end too.
    output_.status().clear();
}

void Writer::count(std::int32_t atoms)
{
    output_.write_integer(atoms, 0);
    output_.write_line_end();
}

void Writer::first_atom(AtomRecord& atom)
{
    // Copied first, because turn_atom() changes the atom in place.
    const AtomRecord read = atom;
    turn_atom(axis_, turn_, atom);
    first_->atom(read, atom);
    write_atom(output_, layout_, atom);
}

bool Writer::failed_at(Query query)
{
    if (query == Query::after_atoms && first_) {
        first_->whole();
        first_ = nullptr;
    }
    return output_.status().query() != 0;
}

}  // namespace geometry
