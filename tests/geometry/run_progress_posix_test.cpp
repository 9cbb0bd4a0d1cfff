// A cancelled run on inputs and outputs that are no regular files.

#include "geometry/run/conversion_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

const std::string data_dir = TEST_DATA_DIR;

// Counts the calls and keeps the last size it was told, both public so that a test can read them
// once the run is over. The counter is raised before it is compared, so the refused call is
// counted too: StopAt(5) ends with calls at 5.
class StopAt : public geometry::Progress {
public:
    explicit StopAt(int block) : block_(block) {}

    bool carry_on(std::int64_t, std::int64_t input_size) override
    {
        size = input_size;
        return ++calls != block_;
    }

    int calls = 0;
    std::int64_t size = 0;

private:
    int block_;
};

// The iterator holds a descriptor of its own on the listed directory, so the result is one too
// high. That is the same in each count, so two counts can still be compared to show that a run
// closed what it opened.
std::size_t open_descriptors()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

geometry::RunResult cancelled_run(const std::string& input, const std::string& output, StopAt& stop)
{
    geometry::RunInputs inputs{.input_path = input, .output = {.path = output}, .angle_text = "90", .axis = geometry::Axis::z};
    geometry::RunOptions options;
    options.progress = &stop;
    return geometry::run(inputs, options);
}

TEST(RunProgressPosix, AnEndlessInputOfUnknownSizeIsCancelledToo)
{
    // /dev/zero is one title without end: only the cancel ends the run.
    TempFolder folder;
    const std::size_t before = open_descriptors();
    StopAt stop(1000);
    EXPECT_EQ(cancelled_run("/dev/zero", folder / "out.geom", stop).end, geometry::RunEnd::cancelled);
    EXPECT_EQ(stop.calls, 1000);
    // An input without a known size is reported as -1, not as 0, which would be an empty file.
    EXPECT_EQ(stop.size, -1);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.geom"));
    EXPECT_EQ(open_descriptors(), before);
}

TEST(RunProgressPosix, AFifoOrADeviceAsOutputIsLeftAlone)
{
    TempFolder folder;
    write_file(folder / "in.geom", read_file(data_dir + "/g2-sample.geom"));
    const std::string fifo = folder / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The read end has to exist first, since opening a FIFO for writing blocks until there is a
    // reader. O_NONBLOCK lets this open return without waiting for a writer in turn.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Counted after the reader is open, so that its descriptor is part of both sides of the
    // comparison.
    const std::size_t before = open_descriptors();
    for (const std::string& output : {fifo, std::string("/dev/null")}) {
        StopAt stop(5);
        EXPECT_EQ(cancelled_run(folder / "in.geom", output, stop).end, geometry::RunEnd::cancelled);
        struct stat st {};
        EXPECT_EQ(::stat(output.c_str(), &st), 0) << output;
        EXPECT_EQ(open_descriptors(), before) << output;
    }
    // What reached the FIFO before the cancel is still there to be read.
    char first[5] = {};
    // Four bytes are read into five, so the last one stays zero and ends the string compared
    // below.
    EXPECT_EQ(::read(reader, first, 4), 4);
    EXPECT_STREQ(first, "PH3\r");
    ::close(reader);
}

}  // namespace
