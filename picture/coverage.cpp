/*
 * Keeps one byte for each pixel of a panel, 0 while it can be seen and 1 once a disc covers it.
 * The two kinds of method round in opposite directions: the questions look at every pixel a shape
 * touches, while covering marks just those wholly inside. Marks are never cleared, so a caller
 * must work from the nearest disc to the farthest and ask about a shape before covering what lies
 * behind it.
 */
#include "picture/coverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace picture {

Coverage::Coverage(int width, int height)
    : width_(width), height_(height), hidden_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{
}

bool Coverage::hides_disc(double x, double y, double reach) const
{
    // Written as a negation so that NaN, too, counts as touching nothing.
    if (!(reach > 0))
        return true;
    // Row r spans r to r + 1. With y = 10.5 and reach = 2 the rows are 8 to 12; a disc above or
    // below the panel leaves no rows and so counts as hidden.
    const double first_row = std::max(std::floor(y - reach), 0.0);
    const double last_row = std::min(std::ceil(y + reach), static_cast<double>(height_)) - 1;
    for (double row = first_row; row <= last_row; ++row) {
        // The row's nearest point to the centre decides which pixels it touches.
        const double dy = y < row ? row - y : y > row + 1 ? y - (row + 1) : 0;
        if (dy >= reach)
            continue;
        const double half = std::sqrt(reach * reach - dy * dy);
        if (!row_hidden(row, x - half, x + half))
            return false;
    }
    return true;
}

bool Coverage::hides_line(double x1, double y1, double x2, double y2, double half_width) const
{
    // Row by row: the pixels within half_width of the part of the line that
    // lies within half_width of the row, a little more for rounding.
    const double h = half_width + 0.05;
    const double first_row = std::max(std::floor(std::min(y1, y2) - h), 0.0);
    const double last_row = std::min(std::ceil(std::max(y1, y2) + h), static_cast<double>(height_)) - 1;
    for (double row = first_row; row <= last_row; ++row) {
        const double low = row - h, high = row + 1 + h;
        double t0 = 0, t1 = 1;
        // A level line would divide by zero here, so it is only tested against the row's band.
        // Otherwise, from y1 = 0 to y2 = 10 with h = 1, row 4 has the band 3 to 6 and keeps t from
        // 0.3 to 0.6.
        if (y1 != y2) {
            const double a = (low - y1) / (y2 - y1), b = (high - y1) / (y2 - y1);
            t0 = std::max(std::min(a, b), 0.0);
            t1 = std::min(std::max(a, b), 1.0);
            if (t0 > t1)
                continue;
        } else if (y1 < low || y1 > high) {
            continue;
        }
        const double xa = x1 + (x2 - x1) * t0, xb = x1 + (x2 - x1) * t1;
        if (!row_hidden(row, std::min(xa, xb) - h, std::max(xa, xb) + h))
            return false;
    }
    return true;
}

bool Coverage::row_hidden(double row, double left, double right) const
{
    const double first = std::max(std::floor(left), 0.0);
    const double last = std::min(std::ceil(right), static_cast<double>(width_)) - 1;
    if (first > last)
        return true;
    const auto at = static_cast<std::size_t>(row * width_ + first);
    // Hidden means that no 0 byte is found in the span. The callers have already cut the row to
    // the panel.
    return !std::memchr(hidden_.data() + at, 0, static_cast<std::size_t>(last - first + 1));
}

void Coverage::cover_disc(double x, double y, double radius)
{
    const double first_row = std::max(std::floor(y - radius), 0.0);
    const double last_row = std::min(std::ceil(y + radius), static_cast<double>(height_)) - 1;
    for (double row = first_row; row <= last_row; ++row) {
        // The row's farthest corner from the centre decides which pixels lie wholly inside.
        const double dy = std::max(std::abs(row - y), std::abs(row + 1 - y));
        if (dy >= radius)
            continue;
        // With x = y = 10 and radius 3, row 10 has dy = 1 and half = 2.83, so pixels 8 to 11 are
        // marked.
        const double half = std::sqrt(radius * radius - dy * dy);
        const double first = std::max(std::ceil(x - half), 0.0);
        const double last = std::min(std::floor(x + half), static_cast<double>(width_)) - 1;
        if (first > last)
            continue;
        std::fill(hidden_.begin() + static_cast<std::ptrdiff_t>(row * width_ + first),
                  hidden_.begin() + static_cast<std::ptrdiff_t>(row * width_ + last + 1), 1);
    }
}

}  // namespace picture
