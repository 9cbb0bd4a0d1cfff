// One input through the run on one thread and on two (the writes on a
// thread of their own, handed over a few at a time, as on the command
// line): the output, the message, how the run ended and what the watcher
// of the first geometry saw (from which the picture is drawn) are the
// same, also where the output's writes or the input's reads fail.
//
// Bytes: the two of geometry_input.h (the second here: its low 4 bits the
// writes handed over at a time, its high 4 bits the block size),
// a byte for the failure (modulo 5: none, a write failing with "Disk full",
// a write accepting nothing, a failed read, a failed write and a failed
// read; bit 3: a failed read is an error, as on the command line), two for
// where it strikes (bytes into the output or the input, modulo twice the
// input's length + 2), then the input file.

#include "fuzz/geometry_input.h"
#include "geometry/run/first_geometry_observer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The windows' blocks and the command line's, and others about a line
// long, so that a line's writes part at every point (block_size_fuzz tries
// the smallest).
constexpr std::size_t block_sizes[16] = {128, 64 * 1024, 7, 13, 16, 31, 61, 64, 100, 127, 129, 200, 255, 256, 1000, 4096};
// A thread switch between any two writes, a few writes at a time, and up
// to the command line's 4096.
constexpr std::size_t writes_per_chunk[16] = {1, 1, 2, 3, 4, 5, 7, 8, 13, 16, 31, 64, 100, 256, 1000, 4096};

// What the watcher of the first geometry is told, as text: the title
// whole (its pieces are cut where blocks end), each atom's fields.
class Recorder final : public geometry::FirstGeometryObserver {
public:
    void title(std::string_view piece) override { title_ += piece; }
    void atom(const geometry::AtomRecord& read, const geometry::AtomRecord& written) override
    {
        for (const geometry::AtomRecord* a : {&read, &written}) {
            atoms_ += std::to_string(a->leading);
            for (double v : {a->x, a->y, a->z, a->last}) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                atoms_ += " " + std::to_string(bits);
            }
            for (std::int32_t bond : a->bonds)
                atoms_ += " " + std::to_string(bond);
            atoms_ += ";";
        }
    }
    void whole() override { atoms_ += "whole"; }
    std::string seen() const { return title_ + "|" + atoms_; }

private:
    std::string title_, atoms_;
};

std::string run(const geometry::RunInputs& inputs, std::string_view file, geometry::RunOptions options,
                const fuzzing::Failures& failures)
{
    Recorder recorder;
    options.first_geometry = &recorder;
    fuzzing::reset(file, failures);
    std::string outcome;
    try {
        const geometry::RunResult result = geometry::run(inputs, options);
        outcome = fuzzing::outcome(fuzzing::output_bytes(), &result, "");
    } catch (const platform::Error& error) {
        outcome = fuzzing::outcome(fuzzing::output_bytes(), nullptr, error.what());
    }
    return outcome + "|" + recorder.seen();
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
    options.parallel_chunk = writes_per_chunk[block & 15];
    const std::string two = run(inputs, file, options, failures);
    if (one != two) {
        std::fprintf(stderr, "two threads (%zu writes at a time) differ from one:\n", options.parallel_chunk);
        std::fwrite(two.data(), 1, two.size(), stderr);
        std::fputs("\n----\n", stderr);
        std::fwrite(one.data(), 1, one.size(), stderr);
        std::fputs("\n", stderr);
        std::abort();
    }
    return 0;
}
