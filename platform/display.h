#pragma once
// Whether the windows have a display to show on, asked before the window
// toolkit starts: without one, Qt aborts with advice to reinstall the
// program, which misleads.

#include <string>
#include <string_view>

namespace platform {

// On X11 and Wayland systems: no display when QT_QPA_PLATFORM chooses no
// platform of its own (offscreen, xcb, ...: Qt then says what is wrong)
// and neither DISPLAY nor WAYLAND_DISPLAY names one. An unset variable is
// nullptr; an empty one counts as unset.
bool no_display(const char* qt_qpa_platform, const char* display, const char* wayland_display);

// The same for this process's environment; never on Windows, which always
// has its desktop.
bool no_display();

// The one line that says so, after the program's name:
//   frameturn: the window needs a display, ...
std::string no_display_message(std::string_view program);

}  // namespace platform
