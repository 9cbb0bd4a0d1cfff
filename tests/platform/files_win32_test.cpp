#include "platform/files.h"
#include "platform/wide_text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

using platform::Access;
using platform::File;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

class WindowsFiles : public ::testing::Test {
protected:
    void TearDown() override { platform::system_calls() = platform::real_system_calls(); }

    TempFolder folder;
    std::string input = folder / "input.geom";
};

TEST_F(WindowsFiles, TheOpenFileByAnotherCaseIsNeverEmptied)
{
    write_file(input, "precious");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    std::string upper = input;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    File writer;
    EXPECT_EQ(platform::create_always(upper, Access::write, writer), 32);
    EXPECT_EQ(read_file(input), "precious");
}

// Whoever starts us chooses the sharing of the standard streams: a shell
// that shares them for writing too must not let us empty our own input.
TEST_F(WindowsFiles, StandardStreamsThatNameTheInputAreRefused)
{
    write_file(input, "precious");
    HANDLE shared = ::CreateFileW(platform::to_wide(input).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(shared, INVALID_HANDLE_VALUE);
    HANDLE saved_in = ::GetStdHandle(STD_INPUT_HANDLE);
    HANDLE saved_out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, shared);
    ::SetStdHandle(STD_OUTPUT_HANDLE, shared);
    File reader;
    int open_code = platform::open_existing("", Access::read, reader);
    File writer;
    int create_code = platform::create_always(input, Access::write, writer);
    File output;
    int output_code = platform::open_standard_output(output);
    ::SetStdHandle(STD_INPUT_HANDLE, saved_in);
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved_out);
    ASSERT_EQ(reader.close(), 0);
    ::CloseHandle(shared);

    EXPECT_EQ(open_code, 0);
    EXPECT_EQ(create_code, 32);
    EXPECT_EQ(output_code, 32);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(WindowsFiles, APipeWhoseWriterIsGoneHasEnded)
{
    write_file(input, "abc");
    File file;
    ASSERT_EQ(platform::open_existing(input, Access::read, file), 0);
    platform::system_calls().read = [](void*, void*, std::size_t, std::size_t& done) {
        done = 0;
        return int{ERROR_BROKEN_PIPE};
    };
    char buffer[8];
    std::size_t done = 1;
    EXPECT_EQ(file.read(buffer, sizeof buffer, done), 0);
    EXPECT_EQ(done, 0u);
}

}  // namespace
