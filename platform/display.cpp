/*
 * Applies the display rule to values passed in; the overload without arguments feeds it getenv's
 * results, except on Windows.
 */
#include "platform/display.h"

#include <cstdlib>

namespace platform {

namespace {

// The null test must come first: getenv returns null for an unset variable.
bool set(const char* value) { return value && *value; }

}  // namespace

bool no_display(const char* qt_qpa_platform, const char* display, const char* wayland_display)
{
    // One non-empty value is enough: "offscreen", null, null gives false.
    return !set(qt_qpa_platform) && !set(display) && !set(wayland_display);
}

bool no_display()
{
#ifdef _WIN32
    return false;
#else
    return no_display(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
#endif
}

std::string no_display_message(std::string_view program)
{
    std::string text(program);
    text += ": the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set: start it in a desktop"
            " session or over ssh -X (xvfb-run gives it one that nobody sees)";
    return text;
}

}  // namespace platform
