/*
 * Checks how a Windows ANSI code page is chosen on a POSIX system and how UTF-8 text is converted
 * to it. The choice is tested in two steps: first from a locale name alone, then from environment
 * variables, with a locale compiled on the spot so that the result does not depend on what the
 * machine has installed. The conversion is tested apart from both, with the code page given as a
 * number.
 */
#include "platform/ansi_code_page.h"
#include "platform/internal/ansi_code_page_posix.h"
#include "tests/support/locale_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testing_support::LocaleEnvironment;

TEST(AnsiCodePage, OfALocaleName)
{
    struct Case {
        const char* locale;
        int code_page;
    } cases[] = {
        // C, POSIX and the Western European languages
        {"C", 1252}, {"POSIX", 1252}, {"C.UTF-8", 1252}, {"en_US.UTF-8", 1252}, {"de_DE", 1252},
        {"fr_FR.ISO-8859-1@euro", 1252}, {"", 1252},
        {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250}, {"hu_HU.UTF-8", 1250},
        {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251}, {"bg_BG.UTF-8", 1251},
        {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254}, {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256},
        {"lt_LT.UTF-8", 1257}, {"lv_LV", 1257}, {"et_EE.UTF-8", 1257}, {"vi_VN", 1258},
        {"th_TH.UTF-8", 874}, {"ja_JP.UTF-8", 932}, {"ko_KR.UTF-8", 949},
        // Chinese by country
        {"zh_CN.UTF-8", 936}, {"zh_SG.GBK", 936}, {"zh_TW.UTF-8", 950}, {"zh_HK.UTF-8", 950},
        // measured under Wine 8: Serbian by its script, Hindi without an ANSI code page
        {"sr_RS.UTF-8@latin", 1250}, {"sr_RS.UTF-8", 1252}, {"hi_IN.UTF-8", 65001},
    };
    // Only the name is passed in, so languages can be covered here whose locales are not
    // installed.
    for (const Case& row : cases)
        EXPECT_EQ(platform::ansi_code_page_of_locale(row.locale), row.code_page) << row.locale;
}

// LC_ALL, else LC_CTYPE, else LANG, as setlocale reads them; a locale that
// is not installed is C, as it is for Wine. Polish is compiled for the test.
TEST(AnsiCodePage, FollowsTheLocaleTheEnvironmentSets)
{
    // Declared before the loop because the compiled locale must exist for as long as the cases
    // look it up.
    testing_support::TempFolder locales;
    // The target is a path, which makes localedef write a folder there instead of adding to the
    // system's archive. That needs no special rights.
    const std::string command = "localedef -i pl_PL -f UTF-8 " + (locales / "pl_PL.UTF-8") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot compile pl_PL (the package locales)";

    // Null and the empty string are separate inputs that must both fall through to the next
    // variable. Each row makes a different variable decide: in the fourth, C.UTF-8 in LC_ALL wins
    // over Polish in the other two.
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        int code_page;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1252},
        {nullptr, nullptr, "pl_PL.UTF-8", 1250},
        {nullptr, "pl_PL.UTF-8", "C", 1250},
        {"C.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8", 1252},
        {"pl_PL.UTF-8", "C", "C", 1250},
        {"", "", "pl_PL.UTF-8", 1250},  // empty counts as unset
        {nullptr, nullptr, "ru_RU.UTF-8", 1252},  // not installed
    };
    for (const Case& row : cases) {
        // LOCPATH makes glibc look for locales in the temporary folder. All three variables are
        // listed in every row, so that the machine's own settings do not decide a case.
        LocaleEnvironment environment({{"LOCPATH", locales.path().c_str()},
                                       {"LC_ALL", row.all}, {"LC_CTYPE", row.ctype}, {"LANG", row.lang}});
        EXPECT_EQ(platform::ansi_code_page(), row.code_page)
            << (row.all ? row.all : "-") << " " << (row.ctype ? row.ctype : "-") << " " << (row.lang ? row.lang : "-");
    }
}

TEST(AnsiCodePage, ConvertsOrSaysWhatItCannotHold)
{
    struct Case {
        const char* utf8;
        int code_page;
        bool held;
        // What the code page uses for the same text: the euro sign is the single byte 80 in 1252,
        // the two Japanese characters take two bytes each in 932, and 65001 leaves the UTF-8 as it
        // is.
        std::string bytes;
    } cases[] = {
        {"c:\\zun95", 1252, true, "c:\\zun95"},
        {"c:\\Z\u00fcn", 1252, true, "c:\\Z\xfcn"},
        {"c:\\Za\u017c\u00f3\u0142\u0107", 1250, true, "c:\\Za\xbf\xf3\xb3\xe6"},
        {"c:\\\u041c\u0438\u0440", 1251, true, "c:\\\xcc\xe8\xf0"},
        {"c:\\\u65e5\u672c", 932, true, "c:\\\x93\xfa\x96\x7b"},
        {"c:\\\u20ac", 1252, true, "c:\\\x80"},
        {"c:\\\u0928", 65001, true, "c:\\\u0928"},
        {"c:\\\u03a9", 1252, false, ""},
        {"c:\\\u017c", 1251, false, ""},
        {"c:\\\xfc", 1252, false, ""},  // not UTF-8 at all
    };
    for (const Case& row : cases) {
        std::string out;
        EXPECT_EQ(platform::to_code_page(row.utf8, row.code_page, out), row.held) << row.utf8;
        // After a refusal only the return value is checked; what out then holds is left open.
        if (row.held) {
            EXPECT_EQ(out, row.bytes) << row.utf8;
        }
    }
}

}  // namespace
