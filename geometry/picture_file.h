#pragma once
// The picture's file of a run, opened with the output and put in place with
// it: its new contents are written and closed first, and then both files
// take their names together, or neither does.

#include "geometry/run/conversion_run.h"
#include "geometry/text_file.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <string>

namespace geometry {

class PictureFile {
public:
    // Refuses (32) a picture that reaches the output's file by any route:
    // the input is refused as for any file written.
    void open(const Output& picture, const Output& output, const TextFile& output_file);

    // Writes and closes the new contents; throws platform::IoError. They
    // take their place when the output closes with replacement().
    void write(const std::string& bytes);

    platform::Replacement& replacement() { return replacement_; }

private:
    platform::Replacement replacement_;
    platform::File file_;
};

}  // namespace geometry
