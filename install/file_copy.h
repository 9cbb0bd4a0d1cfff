#pragma once

#include "install/window_interface.h"

#include <cstddef>
#include <string>

namespace install {

// A decimal million, not 2^20: the block the package has always copied in.
inline constexpr std::size_t copy_block_size = 1'000'000;

// Copies source to destination in blocks of copy_block_size bytes and says
// whether the whole file was copied. A source that is missing, one that
// exists but cannot be read, and a destination that cannot be created are
// reported through window.information ("File not found - ", "Cannot read - ",
// "Cannot create - " and the path) and skipped; a short write ends the copy
// quietly. A failed read, write or close throws platform::IoError.
bool copy_file(const std::string& source, const std::string& destination,
               WindowInterface& window);

}  // namespace install
