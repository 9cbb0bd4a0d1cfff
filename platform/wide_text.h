#pragma once
// The programs' 8-bit strings and the wide strings of the Windows API.
//
// The 8-bit side is the ANSI code page, as the "A" functions of the API
// take it, so a name typed on the command line or in a window reaches the
// file system as it would through CreateFileA.

#include <string>
#include <string_view>

namespace platform {

std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

}  // namespace platform
