// The scene graph's mesh effects reach the frame the lumio program writes: the effects movie
// (tests/libs/scenegraph/rendering/effects.ls) draws a tinted triangle, a quad at half the effect's
// alpha over part of it and an untinted white quad over a grey clear, on a context it then loses and
// gets again. The last frame must equal cairo's drawing of the same scene (PSNR from ImageMagick's
// compare) and hold, at each point, the pixel the movie read back with drawToBitmapData.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSide = 64;
constexpr int kFrames = 8;

// cairo's picture of the scene, aliased as the GPU rasterises: corners and colours as the movie
// gives them, the quad's colour at half alpha over what lies below.
void writeCairoScene(const fs::path& file) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_paint(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 36, 4);
    cairo_line_to(cr, 4, 36.25);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0x30 / 255.0, 0x80 / 255.0, 0xf0 / 255.0);
    cairo_fill(cr);
    cairo_rectangle(cr, 12, 12, 32, 32);
    cairo_set_source_rgba(cr, 0xf0 / 255.0, 0x40 / 255.0, 0x20 / 255.0, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 44, 4, 16, 12);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

struct Sample {
    int32_t x;
    int32_t y;
    uint32_t argb;
};

// The points of the movie's read-back on the new context: "frame 2 sample X,Y 0xAARRGGBB ...".
std::vector<Sample> readBackSamples(const std::string& output) {
    std::vector<Sample> samples;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("frame 2 ", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        std::string word, point, colour;
        while (words >> word >> point >> colour) {
            Sample sample{};
            if (std::sscanf(point.c_str(), "%d,%d", &sample.x, &sample.y) != 2) break;
            sample.argb = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16));
            samples.push_back(sample);
        }
    }
    return samples;
}

TEST(EffectsFrameTest, MeshEffectsDrawWhatCairoDrawsAndWhatTheMovieReadBack) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " +
            std::to_string(kFrames) + " --size 64x64 --png '" + scratch.path().string() + "' '" +
            buildPath(SKYLARK_EFFECTS_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", kFrames - 1);
    const fs::path frame = scratch.path() / name;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(frame, width, height);
    ASSERT_EQ(width, kSide);
    ASSERT_EQ(height, kSide);

    const std::vector<Sample> samples = readBackSamples(output);
    ASSERT_EQ(samples.size(), 5u) << output;
    for (const Sample& sample : samples) {
        EXPECT_EQ(pixels[static_cast<size_t>(sample.y * kSide + sample.x)], sample.argb) << sample.x << "," << sample.y;
    }

    const fs::path oracle = scratch.path() / "cairo.png";
    writeCairoScene(oracle);
    // compare prints the PSNR on standard error ("inf" for equal pictures).
    const std::string psnr =
        shelltest::commandOutput("compare -metric PSNR '" + frame.string() + "' '" + oracle.string() + "' null: 2>&1");
    const double decibels = psnr.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(psnr.c_str(), nullptr);
    EXPECT_GE(decibels, 40.0) << psnr;
}

}  // namespace
}  // namespace lumio::testing
