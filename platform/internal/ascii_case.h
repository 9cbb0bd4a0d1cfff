#pragma once
// Names compare in ASCII whatever the locale: a byte above 127 is only ever
// equal to itself.

namespace platform {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace platform
