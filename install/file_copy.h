#pragma once

#include "install/outlets.h"

#include <string>

namespace install {

inline constexpr std::size_t copy_block_size = 1000000;

// Copies source to destination in blocks of copy_block_size bytes. A source
// that cannot be opened or a destination that cannot be created is reported
// through outlets.information ("File not found - " / "Cannot create - " and
// the path) and skipped; a failed read, write or close throws
// platform::IoError.
void copy_file(const std::string& source, const std::string& destination,
               Outlets& outlets);

}  // namespace install
