/*
 * Turns the kind of output a run was given into the one matching open call, letting through
 * whatever that call throws.
 */
#include "geometry/run/output.h"

namespace geometry {

void open_output(OutputFile& file, const Output& output, platform::Names names)
{
    switch (output.kind) {
    case Output::Kind::empty_first: file.create(output.path, names); return;
    case Output::Kind::replace_whole: file.create_replacing(output.path); return;
    case Output::Kind::descriptor: file.open_descriptor(output.descriptor); return;
    }
}

}  // namespace geometry
