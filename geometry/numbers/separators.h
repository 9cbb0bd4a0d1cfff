#pragma once
// Characters of codes 0 to 32 separate the fields of a geometry file: the
// blank, the tab, the line ends and the other control characters, Ctrl-Z
// among them. Codes 128 to 255 are ordinary characters.

namespace geometry {

inline bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32; }

// Ends the input where a field read, a line skip or an end test meets it.
inline constexpr char ctrl_z = 26;

}  // namespace geometry
