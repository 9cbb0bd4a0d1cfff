#include "cli/run_with_picture.h"

#include "cli/picture_file.h"
#include "picture/document.h"
#include "picture/scene_of_first_geometry.h"

namespace cli {

geometry::RunResult run_with_picture(const geometry::RunInputs& inputs, const geometry::RunOptions& options,
                                     const std::optional<geometry::Output>& picture)
{
    if (!picture)
        return geometry::run(inputs, options);
    picture::SceneOfFirstGeometry first(inputs.axis, inputs.angle_text);
    geometry::RunOptions watched = options;
    watched.first_geometry = &first;
    geometry::ConversionRun run(inputs, watched);
    PictureFile file;
    if (options.concerned)
        *options.concerned = geometry::RunFile::companion;
    file.open(*picture, inputs.output, run);
    const geometry::RunResult result = run.convert();
    // Drawn when the conversion went through, whole or up to a malformed
    // field after the first geometry.
    const bool drawn = first.is_whole() && result.end != geometry::RunEnd::write_failed;
    if (drawn) {
        if (options.concerned)
            *options.concerned = geometry::RunFile::companion;
        file.write(picture::render_svg(first.scene()));
    }
    run.close(drawn ? &file.replacement() : nullptr);
    return result;
}

}  // namespace cli
