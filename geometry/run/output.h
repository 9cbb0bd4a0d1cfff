#pragma once
// Where a run writes, and opening it.

#include "geometry/output_file.h"
#include "platform/files.h"

#include <string>

namespace geometry {

struct Output {
    enum class Kind {
        empty_first,    // the windows': created, or emptied, as the run starts
        replace_whole,  // a regular file is replaced by a whole new one at the end;
                        // anything else (a FIFO, a device) is written directly
        descriptor,     // an open descriptor of ours, written where it stands
    };
    Kind kind = Kind::empty_first;
    std::string path;    // empty_first, replace_whole
    int descriptor = 1;  // descriptor: 1 is the standard output
};

// `names` is how an empty_first path names its file; a replaced one is
// always a literal name.
void open_output(OutputFile& file, const Output& output, platform::Names names);

}  // namespace geometry
