// Atlas regions reach the frame the lumio program writes: the atlas frame movie
// (tests/libs/scenegraph/textures/atlas_frame.ls) draws regions of a Pillow-made atlas, one stored
// turned, one trimmed inside its frame, one of half-transparent pixels and one region of the turned
// region, 1:1 with nearest sampling. The last frame must equal cairo's composite of the same regions
// of the same PNG, with premultiplied alpha (PSNR from ImageMagick's compare).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;
constexpr int kFrames = 4;

// One region of the atlas (pixels, as atlas_picture.xml gives it) drawn upright at (x, y): a turned
// region holds its picture turned 90 degrees clockwise, so the upright picture is width x height with
// width the region's height.
struct Placement {
    double regionX, regionY, width, height;
    bool turned;
    double x, y;
};

constexpr Placement kPlacements[] = {
    {0, 0, 20, 12, false, 4, 4},    // flag
    {24, 0, 20, 12, true, 30, 4},   // flag_turned, upright 20 x 12
    {40, 0, 10, 6, false, 59, 6},   // trimmed: at (56, 4) inside its frame, whose origin is (-3, -2)
    {40, 10, 6, 6, false, 4, 30},   // dot
    {24, 0, 10, 6, true, 30, 30},   // the top-left 10 x 6 of the upright flag, through the turned region
};

// cairo's composite: the grey clear, then each region over it through a pattern matrix from frame
// pixels to atlas pixels (turned: the upright picture's (u, v) lies at (region x + picture height - v,
// region y + u) of the atlas).
void writeCairoComposite(const fs::path& atlasPng, const fs::path& file) {
    cairo_surface_t* atlas = cairo_image_surface_create_from_png(atlasPng.c_str());
    ASSERT_EQ(cairo_surface_status(atlas), CAIRO_STATUS_SUCCESS);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_paint(cr);
    for (const Placement& p : kPlacements) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(atlas);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t toAtlas;
        if (p.turned) {
            const double pictureHeight = 12;  // the flag's
            cairo_matrix_init(&toAtlas, 0, 1, -1, 0, p.regionX + pictureHeight + p.y, p.regionY - p.x);
        } else {
            cairo_matrix_init_translate(&toAtlas, p.regionX - p.x, p.regionY - p.y);
        }
        cairo_pattern_set_matrix(pattern, &toAtlas);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(atlas);
}

TEST(TextureAtlasFrameTest, AtlasRegionsDrawWhatCairoComposites) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " +
            std::to_string(kFrames) + " --size 96x64 --png '" + scratch.path().string() + "' '" +
            buildPath(SKYLARK_ATLAS_FRAME_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", kFrames - 1);
    const fs::path frame = scratch.path() / name;
    int32_t width = 0, height = 0;
    (void)readStageFrame(frame, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    const fs::path oracle = scratch.path() / "cairo.png";
    writeCairoComposite(SKYLARK_ATLAS_PICTURE, oracle);
    // compare prints the PSNR on standard error ("inf" for equal pictures).
    const std::string psnr =
        shelltest::commandOutput("compare -metric PSNR '" + frame.string() + "' '" + oracle.string() + "' null: 2>&1");
    const double decibels = psnr.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(psnr.c_str(), nullptr);
    EXPECT_GE(decibels, 40.0) << psnr;
}

}  // namespace
}  // namespace lumio::testing
