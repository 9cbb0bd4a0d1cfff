#pragma once

#include "install/window_interface.h"

#include <string>

namespace install {

// Installs the package from source_directory into target_directory (used
// exactly as typed, DOS or POSIX form). Throws platform::IoError when the
// target cannot be entered or made, the configuration file cannot be
// written, or a copy fails while reading, writing or closing.
void install_package(const std::string& target_directory,
                     const std::string& source_directory, WindowInterface& window);

}  // namespace install
