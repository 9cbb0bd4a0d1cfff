#pragma once
// Inside platform/ on POSIX, and for its tests: Wine's choice of code page.

#include <string_view>

namespace platform {

// The code page Wine gives a locale name, installed or not.
int ansi_code_page_of_locale(std::string_view locale);

}  // namespace platform
