// A Stage3D frame reaches the picture the lumio program writes: a script draws a quad over the whole
// back buffer, textured from the BitmapData of a PNG by an upload worker, and presents it under a
// display-list shape (tests/api/display3D/fixtures/stage3d_scene.ls); the frame must hold the PNG's
// pixels exactly where the shape leaves them, and equal cairo's drawing of the same scene (PSNR from
// ImageMagick's compare). A second movie checks the passes a frame is made of: matrix constants, a
// scissor, rendering into a texture and reading the back buffer into BitmapData objects.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "render/codecs/EtcBlocks.h"
#include "render/stage3d/zud/ZudReader.h"
#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kSceneSide = 64;

const fs::path kSceneTexture = fs::path(STAGE3D_FIXTURES) / "stage3d_texture.png";

bool insideSceneShape(int32_t x, int32_t y) { return x >= 8 && x < 32 && y >= 12 && y < 28; }

// Where the scene's plane lies in a frame: its corner, or hidden.
struct ScenePlane {
    const char* name;
    int32_t frame;
    int32_t x;
    int32_t y;
    bool shown;
};

// cairo's picture of the scene: the PNG painted at the plane's corner over the white stage, the red
// rectangle filled over it.
void writeCairoScene(const fs::path& file, const ScenePlane& plane) {
    cairo_surface_t* texture = cairo_image_surface_create_from_png(kSceneTexture.c_str());
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSceneSide, kSceneSide);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (plane.shown) {
        cairo_set_source_surface(cr, texture, plane.x, plane.y);
        cairo_paint(cr);
    }
    cairo_rectangle(cr, 8, 12, 24, 16);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
    cairo_surface_write_to_png(picture, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(texture);
}

// The script moves the plane to (16, 8) at its third present and hides it at its sixth.
TEST(Stage3DFrameTest, APresentedFrameLiesUnderTheDisplayListWherePlacedAndWhileVisible) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 11 --size 64x64 --png '" +
            scratch.path().string() + "' '" + buildPath(STAGE3D_SCENE_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.rfind("context OpenGL", 0), 0u) << output;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> texels = readStageFrame(kSceneTexture, width, height);
    ASSERT_EQ(texels.size(), static_cast<size_t>(kSceneSide * kSceneSide));
    for (const ScenePlane& plane : {ScenePlane{"at the origin", 5, 0, 0, true}, ScenePlane{"moved", 7, 16, 8, true},
                                    ScenePlane{"hidden", 10, 0, 0, false}}) {
        SCOPED_TRACE(plane.name);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", plane.frame);
        const fs::path frame = scratch.path() / name;
        const std::vector<uint32_t> pixels = readStageFrame(frame, width, height);
        ASSERT_EQ(width, kSceneSide);
        ASSERT_EQ(height, kSceneSide);
        for (int32_t y = 0; y < kSceneSide; ++y) {
            for (int32_t x = 0; x < kSceneSide; ++x) {
                const int32_t u = x - plane.x, v = y - plane.y;
                const bool onPlane = plane.shown && u >= 0 && v >= 0;
                const uint32_t expected = insideSceneShape(x, y) ? 0xffff0000u
                                          : onPlane ? texels[static_cast<size_t>(v * kSceneSide + u)]
                                                    : 0xffffffffu;
                ASSERT_EQ(pixels[static_cast<size_t>(y * kSceneSide + x)], expected) << x << "," << y;
            }
        }
        const fs::path oracle = scratch.path() / ("cairo-" + std::string(name));
        writeCairoScene(oracle, plane);
        // compare prints the PSNR on standard error ("inf" for equal pictures).
        const std::string psnr = shelltest::commandOutput("compare -metric PSNR '" + frame.string() + "' '" +
                                                          oracle.string() + "' null: 2>&1");
        const double decibels = psnr.rfind("inf", 0) == 0 ? 1000.0 : std::strtod(psnr.c_str(), nullptr);
        EXPECT_GE(decibels, 40.0) << psnr;
    }
}

// The passes of tests/api/display3D/fixtures/stage3d_passes.ls: where each lands in the back buffer.
uint32_t expectedPassPixel(int32_t x, int32_t y) {
    constexpr uint32_t kRed = 0xffff0000u, kYellow = 0xffffff00u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu;
    if (x < 32 && y < 32) return kRed;                     // the quad the matrix constant placed
    if (x >= 40 && x < 56 && y >= 8 && y < 24) return kYellow;  // the scissored whole-buffer quad
    if (x >= 32 && y >= 32) return y < 48 ? kRed : kGreen;  // the rendered texture, top row up
    return kBlue;
}

TEST(Stage3DFrameTest, MatrixConstantsScissorAndRenderToTextureLandWhereTheScriptPutThem) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 6 --size 64x64 --png '" +
            scratch.path().string() + "' '" + buildPath(STAGE3D_PASSES_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    // drawToBitmapData: the whole back buffer, a source rectangle, and one moved into an opaque
    // bitmap whose other pixels keep their grey.
    EXPECT_EQ(output,
              "whole 16,16 ffff0000 48,16 ffffff00 36,16 ff0000ff 16,48 ff0000ff 48,40 ffff0000 48,56 ff00ff00\n"
              "square 0,0 ffffff00 15,15 ffffff00\n"
              "moved 4,4 ff808080 8,8 ffff0000 15,15 ffff0000\n");
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(scratch.path() / "frame-000005.png", width, height);
    ASSERT_EQ(width, kSceneSide);
    ASSERT_EQ(height, kSceneSide);
    for (int32_t y = 0; y < kSceneSide; ++y) {
        for (int32_t x = 0; x < kSceneSide; ++x) {
            ASSERT_EQ(pixels[static_cast<size_t>(y * kSceneSide + x)], expectedPassPixel(x, y)) << x << "," << y;
        }
    }
}


// A back buffer smaller than its storage shows exactly its own 40 x 36 pixels at the stage's corner.
TEST(Stage3DFrameTest, ABackBufferSmallerThanItsStorageShowsOnlyItsOwnPixels) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 4 --size 64x64 --png '" +
            scratch.path().string() + "' '" + buildPath(STAGE3D_SMALL_BUFFER_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(scratch.path() / "frame-000003.png", width, height);
    ASSERT_EQ(width, kSceneSide);
    ASSERT_EQ(height, kSceneSide);
    for (int32_t y = 0; y < kSceneSide; ++y) {
        for (int32_t x = 0; x < kSceneSide; ++x) {
            const bool onPlane = x < 40 && y < 36;
            const uint32_t expected = !onPlane ? 0xffffffffu : x >= 20 && y >= 18 ? 0xffff0000u : 0xff0000ffu;
            ASSERT_EQ(pixels[static_cast<size_t>(y * kSceneSide + x)], expected) << x << "," << y;
        }
    }
}

std::vector<uint8_t> fixtureBytes(const char* name) {
    std::FILE* file = std::fopen((fs::path(STAGE3D_FIXTURES) / name).c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (file == nullptr) return bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// The texels the GPU drew from the ETC2 blocks (the device's encoding) and those decoded in software
// from the PVRTC blocks equal the decodes of the same blocks, within 1 a channel. The sRGB cube's
// sides 0 to 5 show texel (5, 1) of the container's faces 1, 0, 3, 2, 5, 4 (each face its own blue),
// unconverted (decoded in software, a cube is stored as plain bgra).
TEST(Stage3DFrameTest, CompressedTexturesDrawTheirBlocksDecodes) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 4 --size 64x96 --png '" +
            scratch.path().string() + "' '" + buildPath(STAGE3D_ZUD_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, "");
    const std::vector<uint8_t> allSets = fixtureBytes("zud_all_sets.zud");
    const std::vector<uint8_t> pvrtcOnly = fixtureBytes("zud_pvrtc_only.zud");
    const std::vector<uint8_t> cubePvrtcOnly = fixtureBytes("zud_cube_pvrtc_only.zud");
    ZudReader gpuReader({}, allSets.data(), allSets.size(), true);
    ZudReader softwareReader({}, pvrtcOnly.data(), pvrtcOnly.size(), true);
    ASSERT_TRUE(gpuReader.parse(ZudTarget::etc2));
    ASSERT_TRUE(softwareReader.parse(ZudTarget::decodeAny));
    ZudReader cubeReader({}, cubePvrtcOnly.data(), cubePvrtcOnly.size(), true);
    ASSERT_TRUE(cubeReader.parse(ZudTarget::decodeAny));
    std::vector<uint32_t> etc2(16 * 16), pvrtc(16 * 16);
    decodeEtc2Blocks(gpuReader.levelData(0, 0), etc2.data(), 16, 16, false);
    std::memcpy(pvrtc.data(), softwareReader.levelData(0, 0), pvrtc.size() * 4);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = readStageFrame(scratch.path() / "frame-000003.png", width, height);
    ASSERT_EQ(width, kSceneSide);
    ASSERT_EQ(height, 96);
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 1) return false;
        }
        return true;
    };
    for (int32_t v = 0; v < 16; ++v) {
        for (int32_t u = 0; u < 16; ++u) {
            const size_t texel = static_cast<size_t>(v * 16 + u);
            const uint32_t onGpu = pixels[static_cast<size_t>((4 * v + 2) * kSceneSide + 2 * u + 1)];
            const uint32_t inSoftware = pixels[static_cast<size_t>((4 * v + 2) * kSceneSide + 32 + 2 * u + 1)];
            EXPECT_TRUE(near(onGpu, etc2[texel])) << std::hex << onGpu << " " << etc2[texel] << " at " << u << "," << v;
            EXPECT_TRUE(near(inSoftware, pvrtc[texel])) << std::hex << inSoftware << " " << pvrtc[texel] << " at " << u << "," << v;
        }
    }
    constexpr int32_t kFaceOfSide[6] = {1, 0, 3, 2, 5, 4};
    for (int32_t side = 0; side < 6; ++side) {
        uint32_t texel = 0;
        std::memcpy(&texel, cubeReader.levelData(0, kFaceOfSide[side]) + (8 + 5) * 4, 4);
        const uint32_t drawn = pixels[static_cast<size_t>(80 * kSceneSide + side * 10 + 5)];
        EXPECT_TRUE(near(drawn, texel)) << std::hex << drawn << " " << texel << " on side " << side;
    }
}

}  // namespace
}  // namespace lumio::testing
