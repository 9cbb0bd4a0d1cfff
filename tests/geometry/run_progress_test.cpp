// A run watched by a Progress: the same outcome, byte for byte, and a cancel
// that leaves nothing behind.

#include "geometry/run/conversion_run.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using geometry::AtomLayout;
using geometry::RunEnd;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

const std::string data_dir = TEST_DATA_DIR;

// Records every call; answers false at call number `stop_at` (0: never).
class Recorder : public geometry::Progress {
public:
    explicit Recorder(std::size_t stop_at = 0) : stop_at_(stop_at) {}

    bool carry_on(std::int64_t bytes_read, std::int64_t input_size) override
    {
        // The call is recorded before the answer is chosen, so the refused call is in the list as
        // well. The size is at least 1 by then, which is why a stop_at_ of 0 never matches.
        calls.emplace_back(bytes_read, input_size);
        return calls.size() != stop_at_;
    }

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;  // bytes read, size

private:
    std::size_t stop_at_;
};

// Gives each test a fresh folder with one input and one output path, and a listing of that folder
// to show which files a run left there.
class RunProgress : public ::testing::Test {
protected:
    geometry::RunInputs inputs(AtomLayout layout = AtomLayout::plain)
    {
        return {.input_path = input, .output = {.path = output}, .angle_text = "33.3", .axis = geometry::Axis::y, .layout = layout};
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay ahead of the two paths: members are initialised in the order of declaration, and
    // both paths are built from the folder.
    TempFolder folder;
    std::string input = folder / "in.geom";
    std::string output = folder / "out.geom";
};

TEST_F(RunProgress, TheOutcomeIsTheSameWithAnObserver)
{
    struct Case {
        std::string bytes;
        AtomLayout layout;
    } cases[] = {
        {read_file(data_dir + "/g2-sample.geom"), AtomLayout::plain},
        {read_file(data_dir + "/g2bond-sample.geom"), AtomLayout::bond_table},
        {read_file(data_dir + "/g2-sample.geom") + "B\r\n3.0\r\n", AtomLayout::plain},  // ends early
    };
    for (const Case& c : cases) {
        write_file(input, c.bytes);
        for (std::size_t block : {128u, 65536u}) {
            const geometry::RunResult alone = geometry::run(inputs(c.layout), {geometry::Counting::on, block});
            // Read now, because the watched run below writes to the same output path.
            const std::string expected = read_file(output);

            Recorder recorder;
            geometry::RunOptions watched{.counting = geometry::Counting::on, .block_size = block};
            watched.progress = &recorder;
            const geometry::RunResult result = geometry::run(inputs(c.layout), watched);
            EXPECT_EQ(read_file(output), expected) << block;
            EXPECT_EQ(result.geometries, alone.geometries);
            EXPECT_EQ(result.end, alone.end);
            EXPECT_EQ(result.line, alone.line);

            // One call per block, each with the bytes read so far and the size.
            const auto size = static_cast<std::int64_t>(c.bytes.size());
            // The division rounds up: 300 bytes in blocks of 128 give (300 + 127) / 128 = 3 calls.
            // A size that is an exact multiple gets no further call for the end of the file.
            ASSERT_EQ(recorder.calls.size(), (c.bytes.size() + block - 1) / block) << block;
            for (std::size_t i = 0; i < recorder.calls.size(); ++i) {
                // The last block may be short, so the running total is capped at the size: 300
                // bytes in blocks of 128 are reported as 128, 256 and 300.
                EXPECT_EQ(recorder.calls[i].first, std::min(static_cast<std::int64_t>((i + 1) * block), size));
                EXPECT_EQ(recorder.calls[i].second, size);
            }
        }
    }
}

TEST_F(RunProgress, ACancelledRunStopsAtItsBlockAndLeavesNoOutput)
{
    std::string bytes;
    // Each record is 52 bytes, so the loop stops after 25 of them at 1300 bytes. That makes 11
    // blocks, the last holding only 20 bytes, and the stops below fall on calls 1, 2 and 11.
    while (bytes.size() < 10 * 128)
        bytes += "water\r\n1\r\n   8    0.100000    0.200000    0.300000\r\n";
    write_file(input, bytes);
    const std::size_t blocks = (bytes.size() + 127) / 128;
    for (std::size_t stop_at : {std::size_t{1}, std::size_t{2}, blocks}) {
        // Written anew in each round, so that the listing below proves the cancelled run removes a
        // file that was already there, not merely that it creates none.
        write_file(output, "an old file, emptied by the run");
        Recorder recorder(stop_at);
        // The block size is left at its default, while the count above assumes blocks of 128. With
        // a larger default the stop at the last block would never be reached.
        geometry::RunOptions options;
        options.progress = &recorder;
        const geometry::RunResult result = geometry::run(inputs(), options);
        EXPECT_EQ(result.end, RunEnd::cancelled) << stop_at;
        // Holds for the stop at the last block too, when nearly the whole input has been read.
        EXPECT_EQ(result.geometries, 0);
        EXPECT_EQ(recorder.calls.size(), stop_at);  // not a block more
        EXPECT_EQ(entries(), std::vector<std::string>{"in.geom"}) << stop_at;

        // The input is released: it can be opened for writing again.
        platform::File file;
        EXPECT_EQ(platform::open_existing(input, platform::Access::write, file), 0);
    }
    // Opening the input for writing in the loop must not have emptied or changed it.
    EXPECT_EQ(read_file(input), bytes);
}

TEST_F(RunProgress, ACancelledReplacementKeepsTheOldFile)
{
    write_file(input, read_file(data_dir + "/g2-sample.geom"));
    write_file(output, "old output");
    geometry::RunInputs in = inputs();
    in.names = platform::Names::literal;
    // With this kind the old file has to survive a cancel, unlike the output in the test above,
    // which is gone afterwards. The listing also shows that no partly written file stays beside
    // it.
    in.output.kind = geometry::Output::Kind::replace_whole;
    Recorder recorder(3);
    geometry::RunOptions options;
    options.progress = &recorder;
    EXPECT_EQ(geometry::run(in, options).end, RunEnd::cancelled);
    EXPECT_EQ(read_file(output), "old output");
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom"}));
}

}  // namespace
