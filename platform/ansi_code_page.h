#pragma once
// The Windows ANSI code page: the 8-bit encoding in which a Windows program
// reads a text file. Our own 8-bit text is UTF-8 on POSIX (as Qt gives it)
// and already in the ANSI code page on Windows.
//
// On POSIX the code page is the one Wine chooses for the locale that the
// environment names for character types (LC_ALL, else LC_CTYPE, else LANG),
// by the locale's language and country; a locale that is not installed is C,
// as it is for Wine:
//
//   "C", "POSIX", "en_US.UTF-8", "de_DE" -> 1252
//   "pl_PL.UTF-8" -> 1250, "ru_RU.UTF-8" -> 1251, "ja_JP.UTF-8" -> 932
//   "zh_CN.UTF-8" -> 936, "zh_TW.UTF-8" -> 950, "sr_RS@latin" -> 1250
//   "hi_IN.UTF-8" -> 65001 (a language without an ANSI code page: UTF-8)

#include <string>
#include <string_view>

namespace platform {

// The code page a Windows program started now reads its text files in.
int ansi_code_page();

// Our 8-bit text in `code_page`; false, with `out` unspecified, when the text
// holds a character that the code page lacks.
bool to_code_page(std::string_view text, int code_page, std::string& out);

}  // namespace platform
