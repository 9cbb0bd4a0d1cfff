// When the windows have no display, before Qt is asked: the environment's
// three variables, and the line that says so.

#include "platform/display.h"

#include <gtest/gtest.h>

namespace {

TEST(Display, MissingOnlyWhenNothingNamesOneAndQtIsNotToldAPlatform)
{
    const struct {
        const char *platform, *display, *wayland;
        bool missing;
    } cases[] = {
        // QT_QPA_PLATFORM  DISPLAY   WAYLAND_DISPLAY
        {nullptr,           nullptr,  nullptr,     true},
        {"",                "",       "",          true},   // empty is unset
        {nullptr,           ":0",     nullptr,     false},
        {nullptr,           nullptr,  "wayland-0", false},
        {"offscreen",       nullptr,  nullptr,     false},  // the tests' platform
        {"xcb",             nullptr,  nullptr,     false},  // Qt says what is wrong then
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::no_display(c.platform, c.display, c.wayland), c.missing)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
}

TEST(Display, TheMessageIsOneLineAfterTheProgramsName)
{
    const std::string text = platform::no_display_message("frameturnb");
    EXPECT_EQ(text.rfind("frameturnb: the window needs a display", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    for (const char* way : {"desktop session", "ssh -X", "xvfb-run"})
        EXPECT_NE(text.find(way), std::string::npos) << way;
}

}  // namespace
