// The progress line's text and when it is drawn, on a clock of the test's own.

#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;

TEST(ProgressText, SaysHowFarHowFastAndHowLong)
{
    struct Case {
        // A size of -1 stands for an unknown length: the expected text then has no percentage and
        // no time left. With a size, the time left is the remaining bytes over the average rate,
        // so 810 MB at 30 MB/s gives 0:27.
        std::int64_t bytes, size;
        double seconds;
        const char* text;
    } cases[] = {
        // bytes          size             seconds
        {29'600'000,      80'000'000,      1.0, " 37%  29.6 MB  29.6 MB/s  0:02 left"},  // 1.7 s, rounded up
        {1'000,           1'000,           1.0, "100%  1.0 kB  1.0 kB/s  0:00 left"},
        {2'000,           1'000,           1.0, "100%  2.0 kB  2.0 kB/s  0:00 left"},    // the file grew
        {1'000'000,       4'000'000'000,   1.0, "  0%  1.0 MB  1.0 MB/s  1:06:39 left"},
        {90'000'000,      900'000'000,     3.0, " 10%  90.0 MB  30.0 MB/s  0:27 left"},
        {1'234'567,       -1,              2.0, "1.2 MB  617.3 kB/s"},                   // a pipe
        {999,             -1,              1.5, "999 B  666 B/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::progress_text(c.bytes, c.size, c.seconds), c.text) << c.bytes << " " << c.seconds;
}

// Returns everything written so far. The position must be at the end on entry, since ftell
// supplies the length.
std::string written(std::FILE* file)
{
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    // Back to the end, so that the next update appends and the next ftell counts the whole text
    // again.
    std::fseek(file, 0, SEEK_END);
    return text;
}

TEST(ProgressLine, AppearsAfterASecondAndChangesAtMostFourTimesASecond)
{
    std::FILE* terminal = std::tmpfile();
    const auto start = cli::ProgressLine::Clock::now();
    cli::ProgressLine line(terminal, start);

    line.update(100'000, -1, start + 999ms);
    EXPECT_EQ(written(terminal), "");
    line.update(200'000, -1, start + 1s);
    EXPECT_EQ(written(terminal), "\r200.0 kB  200.0 kB/s");
    // Only 249 ms after the last drawing, so this update is dropped; the one at 1250 ms is drawn.
    line.update(300'000, -1, start + 1249ms);
    EXPECT_EQ(written(terminal), "\r200.0 kB  200.0 kB/s");
    // A shorter text covers the rest of the longer one with blanks.
    line.update(1'250, -1, start + 1250ms);
    // The old text has 20 characters and the new one 16, hence four blanks.
    EXPECT_EQ(written(terminal), "\r200.0 kB  200.0 kB/s\r1.2 kB  1.0 kB/s    ");
    line.clear();
    // Clearing blanks just the 16 characters of the last text, then returns the cursor to the
    // line's start.
    EXPECT_EQ(written(terminal), "\r200.0 kB  200.0 kB/s\r1.2 kB  1.0 kB/s    \r                \r");
    std::fclose(terminal);
}

TEST(ProgressLine, AShortRunLeavesNothing)
{
    std::FILE* terminal = std::tmpfile();
    const auto start = cli::ProgressLine::Clock::now();
    cli::ProgressLine line(terminal, start);
    line.update(100, 1000, start + 500ms);
    // With nothing drawn, clearing must not write even a carriage return.
    line.clear();
    EXPECT_EQ(written(terminal), "");
    std::fclose(terminal);
}

}  // namespace
