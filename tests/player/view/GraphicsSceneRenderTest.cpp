// Stages built by script through Graphics (tests/player/view/fixtures/graphics_scene.ls, and
// graphics_data_scene.ls for the circle, ellipse and drawing-data calls written in script), drawn by
// the lumio program on the CPU display and read back from its frame picture, against cairo drawing
// the same scenes from the scripts' numbers.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

constexpr int32_t kGraphicsSceneWidth = 96;
constexpr int32_t kGraphicsSceneHeight = 72;

void cairoGraphicsRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

// cairo's picture of the script's stage, in the order the script adds the objects.
std::vector<uint32_t> cairoGraphicsScene() {
    test::CairoCanvas canvas(kGraphicsSceneWidth, kGraphicsSceneHeight, 0xffffff);
    cairo_t* cr = canvas.context();
    // The holder sprite at (10, 8): its own rectangle, then its circle child at (20, 10) scaled 1.5 wide.
    cairo_save(cr);
    cairo_translate(cr, 10, 8);
    cairo_rectangle(cr, 0, 0, 30, 20);
    cairoGraphicsRgb(cr, 0xC02040);
    cairo_fill(cr);
    cairo_translate(cr, 20, 10);
    cairo_scale(cr, 1.5, 1);
    cairo_arc(cr, 10, 10, 10, 0, 2 * M_PI);
    cairoGraphicsRgb(cr, 0x2040C0);
    cairo_fill(cr);
    cairo_restore(cr);
    // The square seen through its mask.
    cairo_save(cr);
    cairo_rectangle(cr, 50, 36, 30, 20);
    cairo_clip(cr);
    cairo_rectangle(cr, 46, 30, 40, 40);
    cairoGraphicsRgb(cr, 0x20A040);
    cairo_fill(cr);
    cairo_restore(cr);
    // The 4-pixel polyline with round caps and joints.
    cairo_move_to(cr, 6, 46);
    cairo_line_to(cr, 36, 62);
    cairo_line_to(cr, 40, 44);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairoGraphicsRgb(cr, 0x303030);
    cairo_stroke(cr);
    // The bow: a quadratic from (60, 4) through control (92, 4) to (92, 28), closed along y = 28.
    cairo_move_to(cr, 60, 4);
    cairo_curve_to(cr, 60 + 2.0 / 3 * 32, 4, 92, 28 - 2.0 / 3 * 24, 92, 28);
    cairo_line_to(cr, 60, 28);
    cairo_close_path(cr);
    cairoGraphicsRgb(cr, 0xE0A020);
    cairo_fill(cr);
    return canvas.pixels();
}

// The CPU rasteriser samples coverage 4 x 4 per pixel: edge pixels may differ by one sample row or
// column; interiors only by rounding. The circle and the curve are flattened to quadratic pieces,
// which stay within a fraction of a pixel of cairo's arcs.
constexpr int32_t kGraphicsInteriorTolerance = 2;
constexpr int32_t kGraphicsEdgeTolerance = 255 / 4 + 12;

// Plays the movie on the CPU display and compares its third frame with cairo's picture.
void expectMovieFrameMatches(const char* movie, const std::vector<uint32_t>& expected) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string errors = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --interpret --headless --render cpu --frames 3 --size " +
            std::to_string(kGraphicsSceneWidth) + "x" + std::to_string(kGraphicsSceneHeight) + " --png '" +
            scratch.path().string() + "' '" + buildPath(movie).string() + "' 2>&1 >/dev/null",
        &status);
    ASSERT_EQ(status, 0) << errors;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = readStageFrame(scratch.path() / "frame-000002.png", width, height);
    ASSERT_EQ(width, kGraphicsSceneWidth);
    ASSERT_EQ(height, kGraphicsSceneHeight);
    const test::ImageComparison c = test::compareImages(frame, expected, kGraphicsSceneWidth, kGraphicsSceneHeight);
    EXPECT_LE(c.maxInteriorDiff, kGraphicsInteriorTolerance);
    EXPECT_LE(c.maxEdgeDiff, kGraphicsEdgeTolerance);
    EXPECT_GE(c.psnr, 30.0);
}

// cairo's picture of graphics_data_scene.ls: the circle and the ellipse, then the drawing data in order.
std::vector<uint32_t> cairoGraphicsDataScene() {
    test::CairoCanvas canvas(kGraphicsSceneWidth, kGraphicsSceneHeight, 0xffffff);
    cairo_t* cr = canvas.context();
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    cairoGraphicsRgb(cr, 0x2040C0);
    cairo_fill(cr);
    // drawEllipse(34, 4, 28, 20): the ellipse in that box.
    cairo_save(cr);
    cairo_translate(cr, 48, 14);
    cairo_scale(cr, 14, 10);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairoGraphicsRgb(cr, 0xC02040);
    cairo_fill(cr);
    // The outlined path, filled, then its 4-pixel stroke with round ends and joints.
    cairo_move_to(cr, 8, 40);
    cairo_line_to(cr, 40, 40);
    cairo_curve_to(cr, 40, 40 + 2.0 / 3 * 26, 24 + 2.0 / 3 * 16, 66, 24, 66);
    cairo_line_to(cr, 8, 66);
    cairo_line_to(cr, 8, 40);
    cairoGraphicsRgb(cr, 0x20A040);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairoGraphicsRgb(cr, 0x303030);
    cairo_stroke(cr);
    // The cubic curve's shape and the triangle, filled without lines.
    cairo_move_to(cr, 52, 40);
    cairo_curve_to(cr, 70, 30, 92, 50, 90, 68);
    cairo_line_to(cr, 52, 68);
    cairo_close_path(cr);
    cairoGraphicsRgb(cr, 0xE0A020);
    cairo_fill(cr);
    cairo_move_to(cr, 68, 4);
    cairo_line_to(cr, 92, 8);
    cairo_line_to(cr, 72, 26);
    cairo_close_path(cr);
    cairoGraphicsRgb(cr, 0x8040C0);
    cairo_fill(cr);
    return canvas.pixels();
}

TEST(GraphicsSceneRenderTest, AScriptDrawnStageEqualsCairosScene) {
    expectMovieFrameMatches(GRAPHICS_SCENE_MOVIE, cairoGraphicsScene());
}

TEST(GraphicsSceneRenderTest, CirclesEllipsesAndDrawingDataEqualCairosScene) {
    expectMovieFrameMatches(GRAPHICS_DATA_SCENE_MOVIE, cairoGraphicsDataScene());
}

}  // namespace
}  // namespace lumio::testing
