// Pictures as a viewer shows them: rendered by rsvg-convert (librsvg) and
// parsed by xmllint (libxml2), both on PATH (scripts/setup installs them);
// the rendered pixels read by Qt.

#include "picture/document.h"
#include "picture/style.h"
#include "tests/picture/picture_scenes.h"
#include "tests/picture/turned_scene.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

// Runs a command; its exit status, its standard error in `errors`.
int run(const TempFolder& folder, const std::string& command, std::string& errors)
{
    const std::string log = folder / "errors.txt";
    const int status = std::system((command + " 2>" + log).c_str());
    errors = read_file(log);
    return status;
}

// Checks that xmllint takes the picture and rsvg-convert renders it without
// a word; the rendered image.
QImage check_and_render(const TempFolder& folder, const std::string& svg, const std::string& name)
{
    const std::string svg_path = folder / "picture.svg", png_path = folder / "picture.png";
    write_file(svg_path, svg);
    std::remove(png_path.c_str());
    std::string errors;
    EXPECT_EQ(run(folder, "xmllint --noout " + svg_path, errors), 0) << name << ": " << errors;
    EXPECT_EQ(run(folder, "rsvg-convert -o " + png_path + " " + svg_path, errors), 0) << name;
    EXPECT_EQ(errors, "") << name;
    const std::string png = read_file(png_path);
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")) << name;
    return image;
}

// Shaded discs: a hue range, saturated and not dark, rather than one colour.
bool looks(const QColor& c, int from, int to)
{
    const int h = c.hsvHue();  // -1 for a grey
    const bool in_range = from <= to ? h >= from && h <= to : h >= from || (h >= 0 && h <= to);
    return in_range && c.value() >= 80 && c.hsvSaturation() >= 128;
}
bool red(const QColor& c) { return looks(c, 345, 15); }
bool blue(const QColor& c) { return looks(c, 215, 245); }
bool orange(const QColor& c) { return looks(c, 20, 40); }

struct Found {
    int pixels = 0;
    double x = 0, y = 0;  // centroid, relative to the panel's centre, y down
};

template <class Test>
Found find_in_panel(const QImage& image, int side, Test test)
{
    const int left = static_cast<int>(picture::panel_left[side]), top = static_cast<int>(picture::panel_top);
    const int size = static_cast<int>(picture::panel_size);
    Found found;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            if (test(image.pixelColor(x, y))) {
                ++found.pixels;
                found.x += x;
                found.y += y;
            }
    if (found.pixels > 0) {
        found.x = found.x / found.pixels - (left + size / 2.0);
        found.y = found.y / found.pixels - (top + size / 2.0);
    }
    return found;
}

TEST(PictureRendered, ShowsTheOxygenWhereTheTurnTookIt)
{
    TempFolder folder;
    // (1.5, 0, 0) turned 90° about Z is (0, 1.5, 0): right of the centre
    // before, above it after (SVG's Y points down).
    const picture::Scene scene = picture_test::turned_scene("O", {{8, 1.5, 0, 0}}, geometry::Axis::z, "90");
    ASSERT_EQ(scene.after[0].x, 0);
    ASSERT_EQ(scene.after[0].y, 1.5);
    const QImage image = check_and_render(folder, picture::render_svg(scene), "oxygen");
    const Found before = find_in_panel(image, 0, red), after = find_in_panel(image, 1, red);
    ASSERT_GT(before.pixels, 200);
    ASSERT_GT(after.pixels, 200);
    EXPECT_GT(before.x, 20);
    EXPECT_GT(before.y, 20);  // below: the view's centre is the middle of both panels' atoms
    EXPECT_LT(after.y, -20);
    EXPECT_LT(after.x, -20);
}

TEST(PictureRendered, DrawsTheNearerAtomOnTop)
{
    TempFolder folder;
    // An oxygen in front of a nitrogen before; behind it after.
    picture::Scene scene = picture_test::unturned({{8, 0, 0, 1}, {7, 0, 0, 0}});
    scene.after[0].z = -1;
    const QImage image = check_and_render(folder, picture::render_svg(scene), "depth");
    const auto centre = [&](int side) {
        return image.pixelColor(static_cast<int>(picture::panel_left[side] + picture::panel_size / 2),
                                static_cast<int>(picture::panel_top + picture::panel_size / 2));
    };
    EXPECT_TRUE(red(centre(0)));
    EXPECT_TRUE(blue(centre(1)));
}

TEST(PictureRendered, EveryAwkwardOrHugeSceneIsWellFormedAndRenders)
{
    TempFolder folder;
    std::vector<picture_test::NamedScene> scenes = picture_test::awkward_scenes();
    for (picture_test::NamedScene& worst : picture_test::worst_scenes())
        scenes.push_back(std::move(worst));
    for (const picture_test::NamedScene& c : scenes) {
        const std::string svg = picture::render_svg(c.scene);
        EXPECT_LE(svg.size(), picture::size_limit) << c.name;
        const QImage image = check_and_render(folder, svg, c.name);
        EXPECT_EQ(image.width(), static_cast<int>(picture::picture_width)) << c.name;
    }
    // Kept under a smaller limit: bonds cut, or only a note.
    const picture::Scene grid = picture_test::flat_grid();
    for (std::size_t limit : {picture::render_svg(grid).size() - 1000000, std::size_t{4096}}) {
        const std::string svg = picture::render_svg(grid, limit);
        EXPECT_LE(svg.size(), limit);
        check_and_render(folder, svg, "limit " + std::to_string(limit));
    }
}

TEST(PictureRendered, ShowsTheSameMoleculeInBothPanelsAtOneScale)
{
    TempFolder folder;
    // The example of the README: the first geometry of the sample (PH3)
    // turned 90° about Z, kept in the build folder.
    const auto geometries = picture_test::read_geometries(TEST_DATA_DIR "/g2bond-sample.geom");
    ASSERT_FALSE(geometries.empty());
    const picture_test::Geometry& first = geometries.front();
    const std::string svg = picture::render_svg(picture_test::turned_scene(first.title, first.atoms, geometry::Axis::z, "90"));
    write_file(PICTURE_EXAMPLE_DIR "/picture-example.svg", svg);
    const QImage image = check_and_render(folder, svg, "example");
    write_file(PICTURE_EXAMPLE_DIR "/picture-example.png", read_file(folder / "picture.png"));

    // The phosphorus lies on the Z axis: the same orange disc at the same
    // place in both panels.
    const Found before = find_in_panel(image, 0, orange), after = find_in_panel(image, 1, orange);
    ASSERT_GT(before.pixels, 500);
    EXPECT_NEAR(after.pixels, before.pixels, before.pixels / 50);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
}

}  // namespace
