#pragma once
// Shared by the file tests of both systems: a fresh folder with a name for
// the input, the real system calls back after each test (a test may make
// them fail), and writing all of some bytes.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace platform_test {

class FileTest : public ::testing::Test {
protected:
    void TearDown() override { platform::system_calls() = platform::real_system_calls(); }

    testing_support::TempFolder folder;
    std::string input = folder / "input.geom";
};

inline void write_all(platform::File& file, const std::string& bytes)
{
    std::size_t done = 0;
    ASSERT_EQ(file.write(bytes.data(), bytes.size(), done), 0);
    ASSERT_EQ(done, bytes.size());
}

}  // namespace platform_test
