// Bytes in, conversion run out, once per input, in the windows' blocks of
// 128 bytes (block_size_fuzz tries the others), with the picture of the
// first geometry. It looks for crashes, sanitizer reports, any error but
// those a geometry file can cause (the run's files always open and close):
// a coordinate out of range, or an infinite one (read from a scale of 5120
// or more) turned by a sine or cosine of 0; and a picture that is not
// well-formed XML or too large.

#include "picture/document.h"
#include "cli/run_with_picture.h"
#include "fuzz/geometry_input.h"
#include "fuzz/xml_check.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t unused_block = 0;
    if (!fuzzing::prepare(data, size, inputs, unused_block))
        return 0;
    const std::string picture_path = fuzzing::scratch("picture.svg");
    std::remove(picture_path.c_str());
    inputs.names = platform::Names::literal;
    const geometry::Output picture{geometry::Output::Kind::replace_whole, picture_path, 1};
    const geometry::RunOptions options{geometry::Counting::on, geometry::block_size, 64};
    try {
        cli::run_with_picture(inputs, options, picture);
        const std::string svg = fuzzing::slurp(picture_path);
        if (svg.size() > picture::size_limit) {
            std::fprintf(stderr, "picture of %zu bytes\n", svg.size());
            std::abort();
        }
        if (std::string problem = fuzzing::xml_problem(svg); !svg.empty() && !problem.empty()) {
            std::fprintf(stderr, "picture not well-formed: %s\n", problem.c_str());
            std::abort();
        }
    } catch (const platform::Error& error) {
        std::string_view message = error.what();
        if (message != "Floating point overflow" && message != "Invalid floating point operation") {
            std::fprintf(stderr, "unexpected error: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
