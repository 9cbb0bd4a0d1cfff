#pragma once
// What the nearer discs of a panel hide, pixel by pixel, so that the picture
// leaves out what no one could see: renderers take time for every disc and
// line they draw, hidden or not, and 20,000 crowded atoms show a few hundred.
//
// A pixel is hidden when it lies wholly inside a disc drawn over it (a disc's
// fill is opaque), or outside the panel (which clips). Whole pixels make the
// test exact at any zoom: a left-out disc or line lies within discs drawn
// over it. Coordinates are the panel's, in pixels.

#include <cstddef>
#include <vector>

namespace picture {

class Coverage {
public:
    Coverage(int width, int height);

    // Whether every pixel that a disc of radius `reach` touches is hidden.
    bool hides_disc(double x, double y, double reach) const;
    // Whether every pixel that a line (round caps) of half_width touches is hidden.
    bool hides_line(double x1, double y1, double x2, double y2, double half_width) const;
    // The pixels wholly inside the disc become hidden.
    void cover_disc(double x, double y, double radius);

private:
    // Whether every pixel of `row` from `left` to `right` (cut to the
    // picture) is hidden.
    bool row_hidden(double row, double left, double right) const;

    int width_, height_;
    std::vector<unsigned char> hidden_;  // rows top to bottom
};

}  // namespace picture
