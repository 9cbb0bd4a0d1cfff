// What nearer discs hide: a disc or line is left out only when discs drawn
// over it cover every point of it.

#include "picture/coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using picture::Coverage;

TEST(Coverage, HidesOnlyWhatNearerDiscsCoverWhole)
{
    Coverage coverage(100, 100);
    EXPECT_FALSE(coverage.hides_disc(50, 50, 1));
    coverage.cover_disc(50, 50, 20);
    EXPECT_TRUE(coverage.hides_disc(50, 50, 10));
    EXPECT_TRUE(coverage.hides_disc(55.5, 47.2, 12));
    EXPECT_FALSE(coverage.hides_disc(50, 50, 20));  // its edge pixels are only partly inside
    EXPECT_FALSE(coverage.hides_disc(65, 50, 10));
    coverage.cover_disc(75, 50, 20);  // with the first, covers the gap between them
    EXPECT_TRUE(coverage.hides_disc(65, 50, 10));

    EXPECT_TRUE(coverage.hides_line(40, 50, 80, 52, 3));
    EXPECT_FALSE(coverage.hides_line(40, 50, 99, 50, 3));
    EXPECT_FALSE(coverage.hides_line(50, 50, 50, 75, 1));

    // The panel clips what lies outside it.
    EXPECT_TRUE(coverage.hides_disc(-30, 50, 10));
    EXPECT_TRUE(coverage.hides_line(-50, -50, 150, -20, 2));
    EXPECT_FALSE(coverage.hides_disc(-5, 50, 10));
}

// Random discs front to back: every point of a disc or line judged hidden
// lies inside a disc drawn over it (or outside the panel).
TEST(Coverage, NeverHidesAVisiblePoint)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> place(-10, 110), size(1, 25);
    for (int round = 0; round < 10; ++round) {
        Coverage coverage(100, 100);
        struct Disc {
            double x, y, r;
        };
        std::vector<Disc> drawn;
        const auto covered = [&](double x, double y) {
            if (x <= 0 || x >= 100 || y <= 0 || y >= 100)
                return true;
            for (const Disc& d : drawn)
                if (std::hypot(x - d.x, y - d.y) < d.r)
                    return true;
            return false;
        };
        int hidden = 0;
        for (int k = 0; k < 150; ++k) {
            const Disc disc{place(random), place(random), size(random)};
            if (coverage.hides_disc(disc.x, disc.y, disc.r)) {
                ++hidden;
                for (double a = 0; a < 2 * std::numbers::pi; a += 0.05)
                    for (double f : {0.0, 0.5, 0.9, 1.0})
                        ASSERT_TRUE(covered(disc.x + f * disc.r * std::cos(a), disc.y + f * disc.r * std::sin(a)));
            } else {
                coverage.cover_disc(disc.x, disc.y, disc.r);
                drawn.push_back(disc);
            }
            const double x1 = place(random), y1 = place(random), x2 = place(random), y2 = place(random), h = size(random) / 5;
            if (coverage.hides_line(x1, y1, x2, y2, h)) {
                ++hidden;
                for (double t = 0; t <= 1; t += 0.01)
                    for (double a = 0; a < 2 * std::numbers::pi; a += 0.3)
                        ASSERT_TRUE(covered(x1 + (x2 - x1) * t + h * std::cos(a), y1 + (y2 - y1) * t + h * std::sin(a)));
            }
        }
        EXPECT_GT(hidden, 10);
    }
}

}  // namespace
