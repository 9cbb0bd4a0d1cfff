// One input through the command line's run, with the picture of its first
// geometry, on one thread and on two (the writes on a thread of their own,
// handed over a few at a time): the output, the picture, the message and
// how the run ended are the same, also where the output's writes or the
// input's reads fail.
//
// Bytes: the two of geometry_input.h (the second here: its low 4 bits the
// writes handed over at a time, 1 to 16, its high 4 bits the block size),
// a byte for the failure (modulo 5: none, a write failing with "Disk full",
// a write accepting nothing, a failed read, a failed write and a failed
// read; bit 3: a failed read is an error, as on the command line), two for
// where it strikes (bytes into the output or the input, modulo twice the
// input's length + 2), then the input file.

#include "cli/run_with_picture.h"
#include "fuzz/geometry_input.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Blocks smaller than a field, the windows' and the command line's.
constexpr std::size_t block_sizes[16] = {128, 64 * 1024, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610};

std::string run(const geometry::RunInputs& inputs, std::string_view file, const geometry::RunOptions& options,
                const fuzzing::Failures& failures)
{
    const geometry::Output picture{geometry::Output::Kind::descriptor, "", fuzzing::picture_descriptor()};
    fuzzing::reset(file, failures);
    std::string outcome;
    try {
        const geometry::RunResult result = cli::run_with_picture(inputs, options, picture);
        outcome = fuzzing::outcome(&result, "");
    } catch (const platform::Error& error) {
        outcome = fuzzing::outcome(nullptr, error.what());
    }
    return outcome + "|" + fuzzing::picture_bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t block = 0;
    if (size < 5 || !fuzzing::prepare(data, size, inputs, block))
        return 0;
    const std::string_view file(reinterpret_cast<const char*>(data + 5), size - 5);

    fuzzing::Failures failures;
    const std::size_t at = (data[3] | std::size_t{data[4]} << 8) % (2 * file.size() + 2);
    switch (data[2] % 5) {
    case 0: break;
    case 1: failures.write_budget = at; break;
    case 2: failures.write_budget = at, failures.write_code = 0; break;
    case 3: failures.read_budget = at; break;
    case 4: failures.write_budget = at, failures.read_budget = at / 2; break;
    }
    inputs.failed_read = data[2] & 8 ? geometry::FailedRead::is_an_error : geometry::FailedRead::ends_the_run;

    geometry::RunOptions options{geometry::Counting::on, block_sizes[block >> 4], fuzzing::fuzzed_completion_limit};
    const std::string one = run(inputs, file, options, failures);
    options.parallel_chunk = 1 + (block & 15);
    const std::string two = run(inputs, file, options, failures);
    if (one != two) {
        std::fprintf(stderr, "two threads (%zu writes at a time) differ from one:\n%s\n----\n%s\n",
                     options.parallel_chunk, two.c_str(), one.c_str());
        std::abort();
    }
    return 0;
}
