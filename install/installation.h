#pragma once

#include "install/window_interface.h"

#include <string>

namespace install {

// Installs the package from source_directory into target_directory (used
// exactly as typed; a native path in the DOS form that reaches it). Throws
// platform::Error before anything is made when no drive letter reaches the
// source or the target, or the target has a character that the ANSI code
// page of CONFIG.ZUN lacks; platform::IoError when the target cannot be
// entered or made, the configuration file cannot be written, or a copy fails
// while reading, writing or closing. Ends with "Installation finished", or
// "N files were not copied." when some were not.
void install_package(const std::string& target_directory,
                     const std::string& source_directory, WindowInterface& window);

}  // namespace install
