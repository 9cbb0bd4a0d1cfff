#pragma once
// The caption under the panels: the title, the turn ("30° about Z"), what
// was left out, and the legend.

#include "picture/drawn.h"
#include "picture/legend.h"
#include "picture/scene.h"

#include <string>
#include <vector>

namespace picture {

struct Line {
    std::string text;  // escaped
    double size;
    bool bold;
    const char* fill;
};

std::vector<Line> caption_lines(const Scene& scene, const Chosen& chosen);

// A line that says what the picture leaves out.
Line note(std::string text);

// The caption's elements and the picture's height below them.
struct Caption {
    std::string text;
    double height;
};

Caption caption(std::vector<Line> lines, const Legend& legend);

}  // namespace picture
