// A Stage3D frame reaches the picture the lumio program writes: a script draws a quad over the whole
// back buffer, textured from the BitmapData of a PNG by an upload worker, and presents it under a
// display-list shape (tests/player/stage3d/fixtures/stage3d_scene.ls); the frame must hold the PNG's
// pixels exactly where the shape leaves them, and equal cairo's drawing of the same scene (PSNR from
// ImageMagick's compare).
#include <gtest/gtest.h>

#include <cairo.h>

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

constexpr int32_t kSceneSide = 64;

const fs::path kSceneTexture = fs::path(STAGE3D_FIXTURES) / "stage3d_texture.png";

bool insideSceneShape(int32_t x, int32_t y) { return x >= 8 && x < 32 && y >= 12 && y < 28; }

// cairo's picture of the scene: the PNG painted at 1:1, the red rectangle filled over it.
void writeCairoScene(const fs::path& file) {
    cairo_surface_t* texture = cairo_image_surface_create_from_png(kSceneTexture.c_str());
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSceneSide, kSceneSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, texture, 0, 0);
    cairo_paint(cr);
    cairo_rectangle(cr, 8, 12, 24, 16);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(texture);
}

TEST(Stage3DFrameTest, APresentedFrameLiesUnderTheDisplayList) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 6 --size 64x64 --png '" +
            scratch.path().string() + "' '" + buildPath(STAGE3D_SCENE_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.rfind("context OpenGL", 0), 0u) << output;
    const fs::path frame = scratch.path() / "frame-000005.png";
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(frame, width, height);
    ASSERT_EQ(width, kSceneSide);
    ASSERT_EQ(height, kSceneSide);
    const std::vector<uint32_t> texels = readStageFrame(kSceneTexture, width, height);
    ASSERT_EQ(texels.size(), pixels.size());
    for (int32_t y = 0; y < kSceneSide; ++y) {
        for (int32_t x = 0; x < kSceneSide; ++x) {
            const size_t at = static_cast<size_t>(y * kSceneSide + x);
            const uint32_t expected = insideSceneShape(x, y) ? 0xffff0000u : texels[at];
            ASSERT_EQ(pixels[at], expected) << x << "," << y;
        }
    }
    const fs::path oracle = scratch.path() / "cairo.png";
    writeCairoScene(oracle);
    // compare prints the PSNR on standard error ("inf" for equal pictures).
    const std::string psnr = shelltest::commandOutput("compare -metric PSNR '" + frame.string() + "' '" +
                                                      oracle.string() + "' null: 2>&1");
    const double decibels = psnr.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(psnr.c_str(), nullptr);
    EXPECT_GE(decibels, 40.0) << psnr;
}

}  // namespace
}  // namespace lumio::testing
