#include "cli/run_with_picture.h"

#include "cli/picture_file.h"
#include "picture/document.h"
#include "picture/scene_of_first_geometry.h"
#include "platform/errors.h"
#include "platform/replacement.h"

namespace cli {

namespace {

void concern_picture(bool* picture_concerned, bool concerned)
{
    if (picture_concerned)
        *picture_concerned = concerned;
}

}  // namespace

geometry::RunResult run_with_picture(const geometry::RunInputs& inputs, const geometry::RunOptions& options,
                                     const std::optional<geometry::Output>& picture, bool* picture_concerned)
{
    if (!picture)
        return geometry::run(inputs, options);
    picture::SceneOfFirstGeometry first(inputs.axis, inputs.angle_text);
    geometry::RunOptions watched = options;
    watched.first_geometry = &first;
    geometry::ConversionRun run(inputs, watched);
    PictureFile file;
    concern_picture(picture_concerned, true);
    file.open(*picture, inputs.output, run);
    concern_picture(picture_concerned, false);
    const geometry::RunResult result = run.convert();
    // Drawn when the conversion went through, whole or up to a malformed
    // field after the first geometry.
    if (!first.is_whole() || result.end == geometry::RunEnd::write_failed) {
        run.close();
        return result;
    }
    concern_picture(picture_concerned, true);
    file.write(picture::render_svg(first.scene()));
    concern_picture(picture_concerned, false);
    // Both take their names once every byte of the output is written, the
    // output first: a kill between the two renames leaves it new, the one
    // the user asked for, beside the picture's old file.
    platform::Replacement& output = run.close_unfinished();
    platform::Replacement* failed = nullptr;
    const int code = platform::Replacement::finish_together(output, file.replacement(), &failed);
    file.replacement().cancel();
    output.cancel();
    if (code != 0) {
        concern_picture(picture_concerned, failed == &file.replacement());
        throw platform::IoError(code);
    }
    return result;
}

}  // namespace cli
