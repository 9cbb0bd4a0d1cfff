#include "platform/ansi_code_page.h"
#include "platform/internal/ansi_code_page_posix.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <locale.h>

namespace platform {

namespace {

struct LanguageCodePage {
    std::string_view language;
    int code_page;
};

// Windows' default ANSI code page of each language, as Wine takes it over.
// Every language not listed, C and POSIX among them, gets 1252. Languages
// that Windows writes in Unicode alone have none, and Wine gives them UTF-8.
constexpr LanguageCodePage code_pages[] = {
    {"bs", 1250}, {"cs", 1250}, {"hr", 1250}, {"hu", 1250}, {"pl", 1250}, {"ro", 1250}, {"sk", 1250}, {"sl", 1250}, {"sq", 1250}, {"tk", 1250},
    {"be", 1251}, {"bg", 1251}, {"kk", 1251}, {"ky", 1251}, {"mk", 1251}, {"mn", 1251}, {"ru", 1251}, {"tg", 1251},
    {"tt", 1251}, {"uk", 1251},
    {"el", 1253},
    {"az", 1254}, {"tr", 1254}, {"uz", 1254},
    {"he", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
    {"et", 1257}, {"lt", 1257}, {"lv", 1257},
    {"vi", 1258},
    {"th", 874},
    {"ja", 932},
    {"zh", 936},
    {"ko", 949},
    {"am", 65001}, {"as", 65001}, {"bn", 65001}, {"gu", 65001}, {"hi", 65001}, {"hy", 65001}, {"ka", 65001},
    {"km", 65001}, {"kn", 65001}, {"lo", 65001}, {"ml", 65001}, {"mr", 65001}, {"ne", 65001}, {"or", 65001},
    {"pa", 65001}, {"si", 65001}, {"ta", 65001}, {"te", 65001},
};

constexpr int western = 1252;
constexpr int utf8 = 65001;

// The name of the locale for character types, as setlocale(LC_CTYPE, "")
// would take it from the environment.
std::string_view locale_from_environment()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    }
    return "C";
}

bool installed(std::string_view locale)
{
    const locale_t found = ::newlocale(LC_CTYPE_MASK, std::string(locale).c_str(), locale_t(0));
    if (found == locale_t(0))
        return false;
    ::freelocale(found);
    return true;
}

}  // namespace

// language[_territory][.codeset][@modifier]
int ansi_code_page_of_locale(std::string_view locale)
{
    const std::size_t language_end = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, language_end);
    std::string_view territory;
    if (language_end != std::string_view::npos && locale[language_end] == '_') {
        territory = locale.substr(language_end + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1);

    if (language == "zh" && (territory == "TW" || territory == "HK" || territory == "MO"))
        return 950;
    if (language == "sr")  // Cyrillic Serbian is a locale Wine does not know: 1252
        return modifier == "latin" ? 1250 : western;
    for (const LanguageCodePage& entry : code_pages) {
        if (entry.language == language)
            return entry.code_page;
    }
    return western;
}

int ansi_code_page()
{
    const std::string_view locale = locale_from_environment();
    return installed(locale) ? ansi_code_page_of_locale(locale) : western;
}

bool to_code_page(std::string_view text, int code_page, std::string& out)
{
    const std::string name = code_page == utf8 ? "UTF-8" : "CP" + std::to_string(code_page);
    const iconv_t conversion = ::iconv_open(name.c_str(), "UTF-8");
    if (conversion == iconv_t(-1))
        return false;
    // No code page writes a character in more bytes than UTF-8 does.
    std::string input(text);
    out.assign(input.size(), '\0');
    char* in = input.data();
    std::size_t in_left = input.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    const bool whole = ::iconv(conversion, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1)
        && ::iconv(conversion, nullptr, nullptr, &to, &out_left) != static_cast<std::size_t>(-1);
    ::iconv_close(conversion);
    out.resize(out.size() - out_left);
    return whole && in_left == 0;
}

}  // namespace platform
