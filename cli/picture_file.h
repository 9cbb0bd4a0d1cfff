#pragma once
// The picture's file of a run, opened with the output and put in place with
// it: its new contents are written and closed first, and then both files
// take their names together, or neither does.

#include "geometry/run/conversion_run.h"
#include "geometry/run/output.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <string>

namespace cli {

class PictureFile {
public:
    // Refuses (32) a picture that reaches the run's output by any route:
    // the input is refused as for any file written.
    void open(const geometry::Output& picture, const geometry::Output& output, const geometry::ConversionRun& run);

    // Writes and closes the new contents; throws platform::IoError. They
    // take their place when the run closes with replacement().
    void write(const std::string& bytes);

    platform::Replacement& replacement() { return replacement_; }

private:
    platform::Replacement replacement_;
    platform::File file_;
};

}  // namespace cli
