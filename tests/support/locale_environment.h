#pragma once
// The locale variables of the environment, set for one test and put back
// after it:
//
//   LocaleEnvironment locale({{"LC_ALL", nullptr}, {"LANG", "pl_PL.UTF-8"}});
//
// nullptr unsets a variable. LC_ALL, LC_CTYPE, LANG and LOCPATH not named
// keep their values.

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class LocaleEnvironment {
public:
    LocaleEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        for (const auto& [name, value] : values)
            set(name, value);
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static void set(const char* name, const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support
