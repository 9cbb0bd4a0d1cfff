#pragma once
// A Wine prefix made by wineboot itself, for tests that must meet the layout
// Wine really makes rather than our picture of it.
//
// wineboot runs against a wineserver of its own, started persistent before
// and stopped after; then whatever of Wine still runs in the prefix (a
// server that a late process started anew, what was starting up) is ended
// by its id, so nothing of Wine is left running when the constructor
// returns, however busy the machine. HOME and the XDG folders point into
// `folder`, and no display is offered, so nothing outside `folder` is
// touched.

#include <filesystem>
#include <string>

namespace testing_support {

class WinebootPrefix {
public:
    // Whether wineboot and wineserver are on the PATH.
    static bool wine_installed();

    // Makes <folder>/prefix; wineboot's output goes to <folder>/wineboot.log,
    // and the processes that would not end, if any (made() is then false).
    explicit WinebootPrefix(const std::filesystem::path& folder);

    bool made() const { return made_; }
    const std::filesystem::path& path() const { return path_; }
    std::string log() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    bool made_ = false;
};

}  // namespace testing_support
