// The running instance's frames as the lumio program writes them at 1920x1080. The tweened images
// movie (tweened_images.ls) moves three images with juggler tweens and prints their positions in every
// drawn frame: frames 30 and 60 must equal cairo's drawing of the images at those positions (PSNR from
// ImageMagick's compare), and after its fatal-error box at frame 70 the frames keep the images where
// they were, under a 0xAA0000 box where the movie says it is. The no-context movie (no_context.ls) runs
// without a GPU context: its frame shows the dark layer over the stage and the 0x550000 message box.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kBackground = 0xFFFFFF;

fs::path framePath(const fs::path& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return dir / name;
}

double psnr(const fs::path& a, const fs::path& b) {
    // compare prints the PSNR on standard error ("inf" for equal pictures).
    const std::string text =
        shelltest::commandOutput("compare -metric PSNR '" + a.string() + "' '" + b.string() + "' null: 2>&1");
    return text.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(text.c_str(), nullptr);
}

std::string playMovie(const fs::path& movie, const fs::path& frames, const std::string& render, int count,
                      const std::string& size) {
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render " + render + " --frames " +
            std::to_string(count) + " --size " + size + " --png '" + frames.string() + "' '" + movie.string() + "' 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    return output;
}

// "frame N X Y X Y X Y": the images' positions in native frame N.
std::map<int, std::vector<double>> imagePositions(const std::string& output) {
    std::map<int, std::vector<double>> frames;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("frame ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        int frame = 0;
        words >> frame;
        double value = 0;
        while (words >> value) frames[frame].push_back(value);
    }
    return frames;
}

// "box X Y W H": where the movie put its message box.
std::vector<double> boxPlace(const std::string& output) {
    const size_t at = output.find("box ");
    std::vector<double> place(4, 0.0);
    if (at == std::string::npos) return {};
    std::istringstream words(output.substr(at + 4));
    for (double& value : place) words >> value;
    return place;
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The stage's colour and each image: a 64x24 red block over a 64x24 blue one.
void writeCairoImages(const std::vector<double>& positions, const fs::path& file) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    fillRect(cr, 0, 0, kWidth, kHeight, kBackground);
    for (size_t i = 0; i + 1 < positions.size(); i += 2) {
        fillRect(cr, positions[i], positions[i + 1], 64, 24, 0xff0000);
        fillRect(cr, positions[i], positions[i + 1] + 24, 64, 24, 0x0000ff);
    }
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

uint32_t pixelAt(const std::vector<uint32_t>& pixels, int32_t width, double x, double y) {
    return pixels[static_cast<size_t>(static_cast<int32_t>(y) * width + static_cast<int32_t>(x))] & 0xffffff;
}

TEST(SceneGraphInstanceFrameTest, TweenedImagesDrawWhereCairoDrawsThemAndTheErrorBoxStopsTime) {
    shelltest::ScratchDirectory scratch;
    const std::string output =
        playMovie(buildPath(SKYLARK_TWEENED_IMAGES_MOVIE), scratch.path(), "direct", 80, "1920x1080");
    const std::map<int, std::vector<double>> positions = imagePositions(output);
    for (int frame : {30, 60}) {
        ASSERT_EQ(positions.count(frame), 1u) << output;
        const fs::path oracle = scratch.path() / ("cairo-" + std::to_string(frame) + ".png");
        writeCairoImages(positions.at(frame), oracle);
        EXPECT_GE(psnr(framePath(scratch.path(), frame), oracle), 40.0) << "frame " << frame;
    }
    // Mid-tween at frame 30; the first image's one-second tween, begun in frame 2, has ended by frame 70.
    EXPECT_GT(positions.at(30)[0], 100);
    EXPECT_LT(positions.at(30)[0], 1700);
    EXPECT_EQ(positions.at(70)[0], 1700);

    // After the box the frames are drawn with the images where they stopped.
    ASSERT_EQ(positions.count(79), 1u) << output;
    EXPECT_EQ(positions.at(79), positions.at(70));
    const std::vector<double> box = boxPlace(output);
    ASSERT_EQ(box.size(), 4u) << output;
    // Display positions are kept in twentieths of a pixel.
    EXPECT_NEAR(box[0], (kWidth - box[2]) / 2, 0.05);
    EXPECT_NEAR(box[1], (kHeight - box[3]) / 4.5, 0.05);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(framePath(scratch.path(), 79), width, height);
    ASSERT_EQ(width, kWidth);
    EXPECT_EQ(pixelAt(pixels, width, box[0] + 2, box[1] + 2), 0xAA0000u);
    EXPECT_EQ(pixelAt(pixels, width, box[0] + box[2] - 3, box[1] + box[3] - 3), 0xAA0000u);
    EXPECT_NE(pixelAt(pixels, width, box[0] + 2, box[1] + box[3] + 3), 0xAA0000u);
}

TEST(SceneGraphInstanceFrameTest, WithoutAContextTheMessageBoxSitsOnADarkLayer) {
    shelltest::ScratchDirectory scratch;
    const std::string output = playMovie(buildPath(SKYLARK_NO_CONTEXT_MOVIE), scratch.path(), "cpu", 32, "1024x768");
    ASSERT_NE(output.find("[Skylark] Context3D not available! Possible reasons: wrong renderMode or missing device "
                          "support."),
              std::string::npos)
        << output;
    const std::vector<double> box = boxPlace(output);
    ASSERT_EQ(box.size(), 4u) << output;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(framePath(scratch.path(), 31), width, height);
    ASSERT_EQ(width, 1024);
    EXPECT_EQ(pixelAt(pixels, width, box[0] + 2, box[1] + 2), 0x550000u);
    EXPECT_EQ(pixelAt(pixels, width, box[0] + box[2] - 3, box[1] + box[3] - 3), 0x550000u);
    // White at a fifth under black at 0.8: 0x333333, give or take the rounding of the blend.
    const uint32_t corner = pixelAt(pixels, width, 3, 3);
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(static_cast<int>((corner >> shift) & 0xff), 0x33, 2) << std::hex << corner;
    }
}

}  // namespace
}  // namespace lumio::testing
