// The scene a run hands the picture stays within its bounds whatever the
// geometry: the title's bytes, the atoms kept, what the output holds.

#include "picture/scene_of_first_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using picture::SceneOfFirstGeometry;

TEST(SceneOfFirstGeometry, KeepsTheTitleUpToItsBoundAndSaysWhenItWentOn)
{
    const std::size_t kept = picture::title_bytes_kept;
    struct Case {
        const char* name;
        // Handed over one by one in this order; the bound applies to their sum, not to each piece.
        std::vector<std::string> pieces;
        std::string title;
        // True only when at least one byte was dropped. A title that just fills the bound is not
        // cut, nor does an empty piece after it change that.
        bool cut;
    } cases[] = {
        {"in pieces", {"be", "nz", "ene"}, "benzene", false},
        {"exactly full", {std::string(kept - 1, 'a'), "b"}, std::string(kept - 1, 'a') + "b", false},
        {"one byte beyond", {std::string(kept, 'a'), "b"}, std::string(kept, 'a'), true},
        {"a piece across the bound", {"xy", std::string(kept, 'a')}, "xy" + std::string(kept - 2, 'a'), true},
        {"empty pieces after the bound", {std::string(kept, 'a'), ""}, std::string(kept, 'a'), false},
    };
    for (const Case& c : cases) {
        // A new object for each case, because title() appends to what it already holds.
        SceneOfFirstGeometry first(geometry::Axis::y, "-15");
        for (const std::string& piece : c.pieces)
            first.title(piece);
        EXPECT_EQ(first.scene().title, c.title) << c.name;
        EXPECT_EQ(first.scene().title_cut, c.cut) << c.name;
        EXPECT_EQ(first.scene().axis, geometry::Axis::y);
        EXPECT_EQ(first.scene().angle_text, "-15");
    }
}

TEST(SceneOfFirstGeometry, KeepsTheFirstAtomsAsReadAndAsTheOutputHoldsThem)
{
    SceneOfFirstGeometry first(geometry::Axis::z, "90");
    geometry::AtomRecord read{.leading = 8, .x = 1.5, .y = -0.25, .z = 2};
    // Chosen around the rounding to six decimals: x lies just below the half step and must go down
    // to 0.123456, and z loses its last digit to become exactly -3. The atom as read has to stay
    // untouched by this.
    geometry::AtomRecord written{.leading = 8, .x = 0.1234564999, .y = 1.5, .z = -3.0000004};
    first.atom(read, written);
    EXPECT_FALSE(first.is_whole());
    // A reference, so the checks after the loop see the atoms added there without asking for the
    // scene again.
    const picture::Scene& scene = first.scene();
    ASSERT_EQ(scene.before.size(), 1u);
    ASSERT_EQ(scene.after.size(), 1u);
    EXPECT_EQ(scene.before[0].leading, 8);
    EXPECT_EQ(scene.before[0].x, 1.5);
    EXPECT_EQ(scene.before[0].y, -0.25);
    EXPECT_EQ(scene.after[0].leading, 8);
    EXPECT_EQ(scene.after[0].x, 0.123456);  // six decimals
    EXPECT_EQ(scene.after[0].y, 1.5);
    EXPECT_EQ(scene.after[0].z, -3);

    // Starts at 1 because one atom is already in. In all atom_limit + 2 atoms are given, so both
    // lists stop at the limit and 2 are counted as beyond it.
    for (std::size_t i = 1; i < picture::atom_limit + 2; ++i)
        first.atom(read, written);
    first.whole();
    EXPECT_TRUE(first.is_whole());
    EXPECT_EQ(scene.before.size(), picture::atom_limit);
    EXPECT_EQ(scene.after.size(), picture::atom_limit);
    EXPECT_EQ(scene.atoms_beyond_limit, 2);
}

}  // namespace
