// The picture's bounds whatever the scene: size, what the caption
// counts. (picture_render_posix_test.cpp renders pictures and checks pixels.)

#include "picture/document.h"
#include "tests/picture/picture_scenes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using picture::render_svg;
using picture::Scene;

// The search restarts one byte after each hit, not after its end, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// How long these take is measured in bench/picture_benchmarks; the work of
// their bond search is held to its bound in bonds_test.
TEST(Picture, StaysSmallAndWellFormedInTheWorstCases)
{
    for (const picture_test::NamedScene& c : picture_test::worst_scenes()) {
        const std::string svg = render_svg(c.scene);
        EXPECT_LE(svg.size(), picture::size_limit) << c.name;
        // The closing tag and its newline are 7 bytes, so the last match must start at size - 7.
        // Anything written after the tag, or a missing tag, breaks the equality.
        EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7) << c.name;
    }
}

TEST(Picture, DrawsAtomsAtOnePointOnceAndSaysWhatWasLeftOut)
{
    Scene scene = picture_test::one_point(20000);
    // The scene says for itself that 80000 atoms were dropped before it was built, on top of the
    // 20000 it holds. The caption has to pass that number on.
    scene.atoms_beyond_limit = 80000;
    const std::string svg = render_svg(scene);
    EXPECT_EQ(occurrences(svg, "<use "), 2u);  // one disc a panel
    EXPECT_LT(svg.size(), 20000u);
    EXPECT_EQ(occurrences(svg, "80000 atoms after the first 20000 left out"), 1u);

    // More atoms in the vectors than the limit: the first are drawn, the rest counted.
    const std::string overfull = render_svg(picture_test::one_point(100000));
    // Here nothing is preset: the 80000 must come from the vectors, 100000 atoms less the 20000
    // drawn.
    EXPECT_EQ(occurrences(overfull, "80000 atoms after the first 20000 left out"), 1u);
}

TEST(Picture, LeavesOutAnAtomNonFiniteInEitherPanel)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    Scene scene;
    scene.axis = geometry::Axis::y;
    scene.angle_text = "15";
    // The second and fourth atoms are bad only here and the third only in the other panel. Leaving
    // out an atom must therefore take it from both panels: three are counted, and the carbon alone
    // remains as one disc in each.
    scene.before = {{6, 0, 0, 0}, {8, inf, 0, 0}, {8, 1.2, 0, 0}, {1, 0, -nan, 0}};
    scene.after = {{6, 0, 0, 0}, {8, 0, 0, 0}, {8, 1.1, 0, -inf}, {1, 0, 0, 0}};
    const std::string svg = render_svg(scene);
    EXPECT_EQ(occurrences(svg, "3 atoms with a non-finite coordinate left out"), 1u);
    EXPECT_EQ(occurrences(svg, "<use "), 2u);
    EXPECT_EQ(occurrences(svg, "15\u00B0 about Y"), 1u);

    // With one atom left, finite before and not after, both panels end up empty and the caption
    // must use the singular.
    scene.before.resize(1);
    scene.after = {{6, 0, nan, 0}};
    const std::string none = render_svg(scene);
    EXPECT_EQ(occurrences(none, ">no atoms<"), 2u);
    EXPECT_EQ(occurrences(none, "1 atom with a non-finite coordinate left out"), 1u);
}

TEST(Picture, ListsEachLeadingIntegerInTheLegend)
{
    Scene scene;
    scene.angle_text = "90";
    // The 1 appears twice to show that a value gets one entry. Each x is the number of atoms
    // already added, so no two atoms share a point. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    for (std::int32_t leading : {8, 1, 0, 1, 119, -5, 118, 2147483647, -2147483647 - 1})
        scene.before.push_back({leading, static_cast<double>(scene.before.size()), 0, 0});
    scene.after = scene.before;
    const std::string svg = render_svg(scene);
    // Only 1 to 118 are expected with an element symbol; 0, 119 and the negative values stand as
    // bare numbers. The angle brackets keep ">0<" from matching inside a longer number.
    for (const char* entry : {">-2147483648<", ">-5<", ">0<", ">1 H<", ">8 O<", ">118 Og<", ">119<", ">2147483647<"})
        EXPECT_EQ(occurrences(svg, entry), 1u) << entry;
    EXPECT_EQ(occurrences(svg, "leading integer as atomic number"), 1u);

    // Every value different: the legend stays short.
    const std::string many = render_svg(picture_test::all_different_leading(20000));
    EXPECT_EQ(occurrences(many, " more<"), 1u);
    EXPECT_LT(occurrences(many, "<circle cx="), 50u);
}

TEST(Picture, LeavesOutBondsFirstToKeepUnderTheLimit)
{
    const Scene scene = picture_test::flat_grid();
    const std::string whole = render_svg(scene);
    // Taking the limit from the real size forces a cut however large the scene draws. The
    // subtraction is unsigned, so the whole picture has to be larger than 1000000 bytes.
    const std::size_t limit = whole.size() - 1000000;
    const std::string cut = render_svg(scene, limit);
    EXPECT_LE(cut.size(), limit);
    EXPECT_EQ(occurrences(cut, "bonds left out to keep the picture under " + std::to_string(limit) + " bytes"), 1u);
    EXPECT_EQ(occurrences(cut, "<use "), occurrences(whole, "<use "));
    // A bare letter also occurs in ordinary text, so the check is only that its count falls, not
    // that it reaches a certain number. The discs above must stay equal in number.
    EXPECT_LT(occurrences(cut, "l"), occurrences(whole, "l"));

    // At 4096 bytes the drawing gives way to a sentence, and that replacement has to respect the
    // limit as well.
    const std::string note = render_svg(scene, 4096);
    EXPECT_LE(note.size(), 4096u);
    EXPECT_EQ(occurrences(note, "The picture would be larger than 4096 bytes."), 1u);
}

}  // namespace
