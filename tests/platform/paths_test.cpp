/*
 * Tables of inputs and expected results for drive letters, steps from the root, joining and last
 * names. The rows are independent and use EXPECT, so a failing row does not hide the ones after
 * it.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DosPathText, DriveLetters)
{
    struct Case {
        const char* path;
        char letter;
    } cases[] = {
        {"c:\\zun95", 'c'}, {"C:\\ZUN95", 'c'}, {"c:", 'c'}, {"Z:zun95", 'z'},
        {"zun95", 0},       {"/tmp", 0},        {"1:\\", 0},  {"c", 0},
        {"", 0},            {":c", 0},          {"@:\\", 0},
    };
    // A drive is a letter with a colon right after it, given back in lower case, and 0 means none.
    // '@' comes just before 'A' in ASCII, so it catches a range check that is off by one.
    for (const Case& row : cases)
        EXPECT_EQ(platform::paths::drive_letter(row.path), row.letter) << row.path;
}

// Steps are prefixes of the text as typed: C: keeps its case, and the doubled backslash of c:\a\\b
// makes no empty step. A bare "c:" gains the backslash of its root.
TEST(DosPathText, StepsFromTheRoot)
{
    using Steps = std::vector<std::string>;
    struct Case {
        const char* directory;
        Steps steps;
    } cases[] = {
        {"c:\\zun95\\xyz", {"c:\\", "c:\\zun95", "c:\\zun95\\xyz"}},
        {"c:\\", {"c:\\"}},
        {"c:", {"c:\\"}},
        {"C:\\src\\", {"C:\\", "C:\\src"}},
        {"c:\\a\\\\b", {"c:\\", "c:\\a", "c:\\a\\\\b"}},
        // outside every drive, a POSIX path splits at slashes
        {"/tmp/x", {"/", "/tmp", "/tmp/x"}},
        {"/", {"/"}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(platform::paths::steps_from_root(row.directory), row.steps) << row.directory;
}

TEST(DosPathText, JoinAndLastName)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"c:\\", "zun95", "c:\\zun95"},
        {"c:\\zun95", "xyz", "c:\\zun95\\xyz"},
        {"/", "tmp", "/tmp"},
        {"/tmp", "x", "/tmp/x"},
    };
    for (const Case& row : joins) {
        EXPECT_EQ(platform::paths::join(row.folder, row.name), row.joined);
        EXPECT_EQ(platform::paths::last_name(row.joined), row.name);
    }
    // With no name after it, a root comes back whole.
    EXPECT_EQ(platform::paths::last_name("c:\\"), "c:\\");
    EXPECT_EQ(platform::paths::last_name("/"), "/");
}

}  // namespace
