#include "windowing/window_text.h"

#include "platform/errors.h"
#include "platform/wide_text.h"

#include <windows.h>

namespace windowing {

namespace {

std::string in_code_page(const std::wstring& wide, UINT code_page, DWORD flags)
{
    const int length = static_cast<int>(wide.size());
    const int size = ::WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(code_page, flags, wide.data(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::string from_window(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    const UINT code_page = ::GetACP();
    // A lacking character becomes "?" rather than a look-alike (some code
    // pages take no flags at all); either way it does not come back as it
    // went: the name the file calls would then use is not the one shown.
    std::string narrow = in_code_page(wide, code_page, WC_NO_BEST_FIT_CHARS);
    if (narrow.empty())
        narrow = in_code_page(wide, code_page, 0);
    if (platform::to_wide(narrow) != wide)
        throw platform::Error("Cannot use " + narrow + " in code page " + std::to_string(code_page));
    return narrow;
}

}  // namespace windowing
