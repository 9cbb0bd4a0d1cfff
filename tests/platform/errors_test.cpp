/*
 * Checks two text rules for reporting errors: how an IoError turns its numeric code into a
 * message, and when a message gets a full stop before it is shown. Both tests compare exact
 * strings and share no state, so they can run in any order.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IoErrorMessages, ComeFromTheCode)
{
    // These codes have a wording of their own, which comes without a full stop.
    EXPECT_STREQ(platform::IoError(2).what(), "File not found");
    EXPECT_STREQ(platform::IoError(3).what(), "Invalid filename");
    EXPECT_STREQ(platform::IoError(4).what(), "Too many open files");
    EXPECT_STREQ(platform::IoError(5).what(), "File access denied");
    EXPECT_STREQ(platform::IoError(100).what(), "Read beyond end of file");
    EXPECT_STREQ(platform::IoError(101).what(), "Disk full");
    EXPECT_STREQ(platform::IoError(106).what(), "Invalid numeric input");
    // A code without a wording falls back to "I/O error " and its decimal number, as with 32 and
    // 112.
    EXPECT_STREQ(platform::IoError(32).what(), "I/O error 32");
    EXPECT_STREQ(platform::IoError(112).what(), "I/O error 112");
}

TEST(ErrorBoxText, FullStopUnlessTheLastCharacterSortsAtOrBeforeIt)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // The last character is compared with '.', 0x2E: '2' (0x32) gets a stop, '-' (0x2D) does not.
    // The last two rows need an unsigned comparison, since 0xA4 or 0xE4 as a negative char would
    // sort before '.'.
    const Case cases[] = {
        // message                                       shown
        {"File not found",                               "File not found."},
        {"I/O error 32",                                 "I/O error 32."},   // digits sort after '.'
        {"'abc' is not a valid floating point value'",   "'abc' is not a valid floating point value'"},
        {"Done.",                                        "Done."},
        {"c:/",                                          "c:/."},            // '/' sorts after '.'
        {"a-",                                           "a-"},
        {"a ",                                           "a "},
        {"Stop!",                                        "Stop!"},
        {"",                                             ""},
        {"Fehler \xc3\xa4",                              "Fehler \xc3\xa4."},  // UTF-8
        {"Fehler \xe4",                                  "Fehler \xe4."},      // Latin-1
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::with_full_stop(c.message), c.shown) << c.message;
}

}  // namespace
