#pragma once
// Files that the last step of a replacement had to leave under a name of
// their own: the old contents of a file that could not be put back or
// removed, or a new file that could not be removed. The program says so
// on its standard error, naming each one, since nothing else would:
//
//   .out.geom.Xq3vZk: holds the old out.geom, left because putting it back failed: I/O error 1117

#include <string>
#include <vector>

namespace platform {

struct LeftBehind {
    std::string path;     // the file left, as the user names it
    std::string message;  // what it holds, and why it is there
};

void note_left_behind(LeftBehind left);  // never throws
std::vector<LeftBehind> take_left_behind();  // and forgets them

}  // namespace platform
