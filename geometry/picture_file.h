#pragma once
// The picture's file of a run, opened with the output and put in place with
// it: its new contents are written and closed before the output takes its
// name, and a failure of either keeps both old files.

#include "geometry/conversion_run.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <string>

namespace geometry {

class PictureFile {
public:
    // Refuses (32) a picture that names the output: the input is refused
    // as for any file written.
    void open(const Output& picture, const Output& output);

    // Writes and closes the new contents, and gives them the name; throws
    // platform::IoError.
    void write(const std::string& bytes);

    // Once the output has taken its name, or failed to.
    void keep_new() { replacement_.keep_new(); }
    void keep_old() { replacement_.keep_old(); }

private:
    platform::Replacement replacement_;
    platform::File file_;
};

}  // namespace geometry
