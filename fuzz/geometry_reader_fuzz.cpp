// Bytes in, conversion run out, once per input, in the windows' blocks of
// 128 bytes (block_size_fuzz tries the others), with the picture of the
// first geometry. It looks for crashes, sanitizer reports, any error but
// those a geometry file can cause (the run's files always open and close):
// a coordinate out of range, or an infinite one (read from a scale of 5120
// or more) turned by a sine or cosine of 0; a picture that is not
// well-formed XML or too large; and an output that does not read back.
//
// What a run writes is a geometry file in the same layout: turned once more
// by 0 degrees it comes out as it went in, but for the sign of a zero
// coordinate (x·1 − y·0 is +0 for x = −0 and a negative y). That holds
// where every field of its atom lines has a blank before it and is a
// number: a field that fills its width (a real from 10000 on, an integer
// from 1000 on) runs into the one before, as the layout has it, and an
// infinite real read from a scale of 5120 or more is written "+Inf".

#include "picture/document.h"
#include "cli/run_with_picture.h"
#include "fuzz/geometry_input.h"
#include "fuzz/xml_check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The run's output with every zero coordinate written as a positive one.
FUZZ_HARNESS std::string unsigned_zeros(std::string text)
{
    for (std::size_t at = text.find("-0.000000"); at != std::string::npos; at = text.find("-0.000000", at)) {
        const std::size_t end = at + 9;
        if ((end == text.size() || text[end] == ' ' || text[end] == '\r') && (at == 0 || text[at - 1] == ' '))
            text[at] = ' ';
        at = end;
    }
    return text;
}

FUZZ_HARNESS std::size_t tokens_in(std::string_view line)
{
    std::size_t tokens = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        tokens += line[i] != ' ' && (i == 0 || line[i - 1] == ' ');
    return tokens;
}

// Whether every atom line of the output holds its fields apart.
FUZZ_HARNESS bool fields_apart(std::string_view output, geometry::AtomLayout layout)
{
    const std::size_t fields = layout == geometry::AtomLayout::plain ? 4 : 12;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find('\n', at);
        end = end == std::string_view::npos ? output.size() : end;
        std::string_view line = output.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    for (std::size_t i = 0; i + 1 < lines.size();) {
        i += 1;  // the title
        const std::int32_t atoms = std::atoi(std::string(lines[i++]).c_str());
        for (std::int32_t k = 0; k < atoms && i < lines.size(); ++k, ++i)
            if (tokens_in(lines[i]) != fields || lines[i].find_first_of("IN") != std::string_view::npos)
                return false;
    }
    return true;
}

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t unused_block = 0;
    if (!fuzzing::prepare(data, size, inputs, unused_block))
        return 0;
    const geometry::Output picture{geometry::Output::Kind::descriptor, "", fuzzing::picture_descriptor()};
    const geometry::RunOptions options{geometry::Counting::on, geometry::block_size, fuzzing::fuzzed_completion_limit};
    fuzzing::reset(fuzzing::file_of(data, size));
    geometry::RunResult result;
    try {
        result = cli::run_with_picture(inputs, options, picture);
    } catch (const platform::Error& error) {
        std::string_view message = error.what();
        if (message != "Floating point overflow" && message != "Invalid floating point operation")
            fail("unexpected error:", error.what());
        return 0;
    }
    const std::string& svg = fuzzing::picture_bytes();
    if (svg.size() > picture::size_limit)
        fail("picture too large:", std::to_string(svg.size()) + " bytes");
    if (std::string problem = fuzzing::xml_problem(svg); !svg.empty() && !problem.empty())
        fail("picture not well-formed:", problem);

    const std::string output = fuzzing::output_bytes();
    if (result.end != geometry::RunEnd::end_of_input || !fields_apart(output, inputs.layout))
        return 0;
    inputs.angle_text = "0";
    const std::string again = fuzzing::run(inputs, output, geometry::block_size);
    result.onto_the_axis = false;
    const std::string expected = fuzzing::outcome(output, &result, "");
    if (unsigned_zeros(again) != unsigned_zeros(expected))
        fail("the output does not read back as it was written:", again + "\n----\n" + expected);
    return 0;
}
