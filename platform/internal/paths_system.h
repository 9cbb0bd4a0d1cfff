#pragma once
// Inside platform/: the system calls beneath the path functions, on native
// paths that are never empty; 0 or a Windows code.

#include <string>
#include <vector>

namespace platform::paths::system {

int change_directory(const std::string& native);
int make_directory(const std::string& native);
// Unsorted; hidden folders left out.
int list_subfolders(const std::string& native, std::vector<std::string>& names);

}  // namespace platform::paths::system
