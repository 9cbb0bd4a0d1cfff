#pragma once
// Text from the windows (a name typed or chosen, the angle, the target) as
// the 8-bit text the rest of the programs work in: UTF-8 on POSIX, as
// every character there; the ANSI code page on Windows, where a character
// the code page lacks is refused rather than replaced by a look-alike
// ("Dvořák.geom" would otherwise name the file Dvorak.geom):
//   "Grüße" -> "Gr\xfc\xdfe" (code page 1252)
//   "Dvořák.geom" -> platform::Error "Cannot use Dvo?ák.geom in code page 1252"

#include <QString>

#include <string>

namespace windowing {

std::string from_window(const QString& text);

}  // namespace windowing
