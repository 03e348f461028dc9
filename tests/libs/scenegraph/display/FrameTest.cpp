// The GPU painter's frames as the lumio program writes them, against cairo's drawing of the same
// scenes (PSNR from ImageMagick's compare). The frame movie (frame.ls) draws opaque and
// half-transparent quads, one in each blend mode, and masked ones (scissor, stencil, two nested
// stencil masks), disposes its context and draws again, then loses the device (frame.in) and draws
// on a third context: its last frame must also equal the last one before the first loss and hold, at
// each point, the pixel the movie read back through Stage.drawToBitmapData. The images movie
// (images.ls) draws images of a PNG atlas (a turned region, half alpha, nine-slice, tiles, a render
// texture): cairo composes them from the sprites make_atlas.py wrote unpacked beside it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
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
constexpr int kFrames = 12;
// The last frame drawn on the first context.
constexpr int kFrameBeforeLoss = 3;

void fillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb, double alpha,
              cairo_operator_t op) {
    // Clipped and painted, so that the operators cairo leaves unbounded change the rectangle only.
    cairo_save(cr);
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The player's frames hold the back buffer's bytes as they are: premultiplied colour beside the
// alpha. The picture is written the same way: its premultiplied bytes as an opaque picture, and its
// alpha as a grey one beside it (FILE.alpha.png).
void writeFrameLike(cairo_surface_t* picture, const fs::path& file) {
    cairo_surface_flush(picture);
    cairo_surface_t* colour = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(picture), CAIRO_FORMAT_RGB24, kSide, kSide, cairo_image_surface_get_stride(picture));
    cairo_surface_write_to_png(colour, file.c_str());
    cairo_surface_destroy(colour);
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(alpha);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_mask_surface(cr, picture, 0, 0);
    cairo_destroy(cr);
    cairo_surface_write_to_png(alpha, (file.string() + ".alpha.png").c_str());
    cairo_surface_destroy(alpha);
}

// cairo's picture of the scene, aliased as the GPU rasterises, composited in premultiplied alpha:
// the blend modes' factors are cairo's add, multiply, screen, source, dest-in, clear and dest-over
// operators for the colours drawn.
void writeCairoScene(const fs::path& file) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    fillRect(cr, 0, 0, kSide, kSide, 0x404040, 1, CAIRO_OPERATOR_SOURCE);
    // Yellow inside two nested masks: a 7-point square turned 45 degrees about (28.25, 29.25), and
    // the left half of the yellow quad.
    const double corner = 7 * std::sqrt(0.5);
    cairo_save(cr);
    cairo_move_to(cr, 28.25, 29.25);
    cairo_line_to(cr, 28.25 + corner, 29.25 + corner);
    cairo_line_to(cr, 28.25, 29.25 + 2 * corner);
    cairo_line_to(cr, 28.25 - corner, 29.25 + corner);
    cairo_close_path(cr);
    cairo_clip(cr);
    fillRect(cr, 18, 29, 10, 10, 0xffff00, 1, CAIRO_OPERATOR_OVER);
    cairo_restore(cr);
    fillRect(cr, 4, 4, 24, 16, 0xff0000, 1, CAIRO_OPERATOR_OVER);
    fillRect(cr, 12, 12, 24, 16, 0x00ff00, 0.5, CAIRO_OPERATOR_OVER);
    fillRect(cr, 40, 4, 16, 12, 0x2040c0, 1, CAIRO_OPERATOR_ADD);
    fillRect(cr, 40, 20, 16, 12, 0x80ff80, 1, CAIRO_OPERATOR_MULTIPLY);
    fillRect(cr, 40, 36, 16, 12, 0x800000, 1, CAIRO_OPERATOR_SCREEN);
    // The white quad within its rectangular mask.
    fillRect(cr, 4, 38, 10, 8, 0xffffff, 1, CAIRO_OPERATOR_OVER);
    // The cyan quad within its mask: an 8-point square turned 45 degrees about (28.25, 40).
    const double half = 8 * std::sqrt(0.5);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_move_to(cr, 28.25, 40);
    cairo_line_to(cr, 28.25 + half, 40 + half);
    cairo_line_to(cr, 28.25, 40 + 2 * half);
    cairo_line_to(cr, 28.25 - half, 40 + half);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0, 1, 1);
    cairo_fill(cr);
    // The modes that change alpha: none replaces, mask keeps what lies below at the source's alpha,
    // erase clears, below draws under what is there.
    fillRect(cr, 2, 56, 6, 6, 0x00ff00, 0.5, CAIRO_OPERATOR_SOURCE);
    fillRect(cr, 12, 56, 6, 6, 0xffffff, 0.5, CAIRO_OPERATOR_DEST_IN);
    fillRect(cr, 44, 52, 8, 8, 0xff00ff, 1, CAIRO_OPERATOR_CLEAR);
    fillRect(cr, 48, 56, 8, 8, 0xffff00, 1, CAIRO_OPERATOR_DEST_OVER);
    writeFrameLike(picture, file);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

struct Sample {
    int32_t x;
    int32_t y;
    uint32_t argb;
};

// "bitmap W H X,Y 0xAARRGGBB ...": the points the movie read from Stage.drawToBitmapData.
std::vector<Sample> bitmapSamples(const std::string& output) {
    std::vector<Sample> samples;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("bitmap ", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        std::string width, height, point, colour;
        words >> width >> height;
        while (words >> point >> colour) {
            Sample sample{};
            if (std::sscanf(point.c_str(), "%d,%d", &sample.x, &sample.y) != 2) break;
            sample.argb = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16));
            samples.push_back(sample);
        }
    }
    return samples;
}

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

// The frame's colour bytes and its alpha against cairo's picture written by writeFrameLike: the
// lower of the two PSNRs.
double framePsnr(const fs::path& frame, const fs::path& oracle) {
    const fs::path colour = oracle.string() + ".frame.png", alpha = oracle.string() + ".frame.alpha.png";
    shelltest::commandOutput("convert '" + frame.string() + "' -alpha off '" + colour.string() + "' 2>&1");
    shelltest::commandOutput("convert '" + frame.string() + "' -alpha extract '" + alpha.string() + "' 2>&1");
    return std::min(psnr(colour, oracle), psnr(alpha, oracle.string() + ".alpha.png"));
}

// Plays the movie on the GPU, writing its frames into the directory, with the input script if any.
std::string playMovie(const fs::path& movie, const fs::path& frames, const std::string& input = {}) {
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " +
            std::to_string(kFrames) + " --size 64x64 --png '" + frames.string() + "' " +
            (input.empty() ? "" : "--input '" + input + "' ") + "'" + movie.string() + "' 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    return output;
}

cairo_surface_t* sprite(const fs::path& dir, const std::string& name) {
    return cairo_image_surface_create_from_png((dir / ("sprite_" + name + ".png")).c_str());
}

// The sprite's cell (sx, sy, sw, sh) stretched over the target rectangle without smoothing.
void paintCell(cairo_t* cr, cairo_surface_t* source, double sx, double sy, double sw, double sh, double x,
               double y, double w, double h, double alpha = 1.0) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, source, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void writeCairoImages(const fs::path& sprites, const fs::path& file) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    fillRect(cr, 0, 0, kSide, kSide, 0x202020, 1, CAIRO_OPERATOR_SOURCE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_surface_t* checker = sprite(sprites, "checker");
    paintCell(cr, checker, 0, 0, 16, 16, 2, 2, 16, 16);
    paintCell(cr, checker, 0, 0, 16, 16, 2, 22, 16, 16, 0.5);
    cairo_surface_t* turned = sprite(sprites, "turned");
    paintCell(cr, turned, 0, 0, 8, 16, 22, 2, 8, 16);
    // The panel's 3-pixel border kept, its 6-pixel centre stretched to 18 by 12.
    cairo_surface_t* panel = sprite(sprites, "panel");
    const double source[] = {0, 3, 9, 12};
    const double across[] = {0, 3, 21, 24};
    const double down[] = {0, 3, 15, 18};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            paintCell(cr, panel, source[col], source[row], source[col + 1] - source[col],
                      source[row + 1] - source[row], 2 + across[col], 40 + down[row], across[col + 1] - across[col],
                      down[row + 1] - down[row]);
        }
    }
    // The tile repeated from the image's corner over 20 by 12, cropped at the edges.
    cairo_surface_t* tile = sprite(sprites, "tile");
    cairo_save(cr);
    cairo_rectangle(cr, 32, 40, 20, 12);
    cairo_clip(cr);
    cairo_set_source_surface(cr, tile, 32, 40);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // The render texture: two squares on transparency.
    fillRect(cr, 44, 20, 8, 8, 0xff0000, 1, CAIRO_OPERATOR_OVER);
    fillRect(cr, 52, 28, 8, 8, 0x0000ff, 1, CAIRO_OPERATOR_OVER);
    writeFrameLike(picture, file);
    for (cairo_surface_t* surface : {checker, turned, panel, tile}) cairo_surface_destroy(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

TEST(SceneGraphFrameTest, PainterDrawsWhatCairoDrawsOnBothContextsAndIntoTheBitmap) {
    shelltest::ScratchDirectory scratch;
    const std::string output = playMovie(buildPath(SKYLARK_FRAME_MOVIE), scratch.path(), SKYLARK_FRAME_INPUT);
    ASSERT_NE(output.find("context 3"), std::string::npos) << output;
    const fs::path last = framePath(scratch.path(), kFrames - 1);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(last, width, height);
    ASSERT_EQ(width, kSide);
    ASSERT_EQ(height, kSide);

    const std::vector<Sample> samples = bitmapSamples(output);
    ASSERT_EQ(samples.size(), 11u) << output;
    for (const Sample& sample : samples) {
        EXPECT_EQ(pixels[static_cast<size_t>(sample.y * kSide + sample.x)], sample.argb) << sample.x << "," << sample.y;
    }

    const fs::path oracle = scratch.path() / "cairo.png";
    writeCairoScene(oracle);
    EXPECT_GE(framePsnr(last, oracle), 40.0);
    EXPECT_GE(psnr(last, framePath(scratch.path(), kFrameBeforeLoss)), 1000.0);
}

TEST(SceneGraphFrameTest, ImagesOfAnAtlasDrawWhatCairoComposesFromTheSprites) {
    shelltest::ScratchDirectory scratch;
    const fs::path movie = buildPath(SKYLARK_IMAGES_MOVIE);
    const std::string output = playMovie(movie, scratch.path());
    ASSERT_NE(output.find("draws 2"), std::string::npos) << output;
    const fs::path oracle = scratch.path() / "cairo.png";
    writeCairoImages(movie.parent_path(), oracle);
    EXPECT_GE(framePsnr(framePath(scratch.path(), kFrames - 1), oracle), 40.0);
}

}  // namespace
}  // namespace lumio::testing
