// The GL back end's pixels against values computed independently with numpy
// (oracle/make_backend_tables.py writes Context3DGLTables.inc): blending, depth, culling and the
// y-flip, two-sided stencil, scaled scissors, 4x multisampling, packed and block texture formats and
// read-back with a rectangle and an offset.
#include "tests/render/stage3d/gles/Context3DGLSupport.h"

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "tests/render/bitmap/WorkerPoolTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lumio {
namespace {

// One factor pair for setBlendFactors, with the frame pixel it must give as 0xAARRGGBB.
struct BlendCase {
    uint32_t source;
    uint32_t destination;
    uint32_t expected;
};
// `z` is the depth of the drawn rectangle, tested against a buffer cleared to 0.5; `shows` tells
// whether its red reaches the frame.
struct DepthCase {
    uint32_t compare;
    float z;
    bool shows;
};
// Front means the rectangle wound clockwise on screen (the left one), back the counter-clockwise
// one on the right.
struct CullCase {
    uint32_t faces;
    bool frontShows;
    bool backShows;
};
// The stencil is cleared to `cleared`, the left half is then set to `reference` and the right half
// incremented, and an equal test against `probe` decides which halves turn green. With cleared 5,
// reference 9 and probe 9, the left holds 9 and passes while the right holds 6 and fails.
struct StencilCase {
    uint32_t cleared;
    uint32_t reference;
    uint32_t probe;
    bool leftPasses;
    bool rightPasses;
};
// The rectangle is in unscaled back buffer units. `rows` maps the 64x64 frame from row 0 down, one
// character per pixel, '1' where the white fill must show; each row needs at least 64 characters.
struct ScissorCase {
    float contentsScale;
    float zoomScale;
    int32_t x, y, width, height;
    const char* rows[64];
};
// `edgeFraction` is how far into pixel column 10 the rectangle's right edge reaches, `red` the
// resolved red byte of that column.
struct MultisampleCase {
    float edgeFraction;
    uint32_t red;
};
// `rows` maps a 40x36 destination by letter: a, b and c are the three drawn colours, and any other
// character is a pixel that must keep its initial value.
struct ReadBackCase {
    int32_t rectX, rectY, rectWidth, rectHeight, offsetX, offsetY;
    const char* rows[36];
};

#include "tests/render/stage3d/gles/Context3DGLTables.inc"

using stage3dtest::GLContext3DHarness;
using stage3dtest::kGLStreamFloat2;
using stage3dtest::kGLStreamFloat3;

constexpr std::array<float, 4> kPixelRed{1, 0, 0, 1};
constexpr std::array<float, 4> kPixelGreen{0, 1, 0, 1};
constexpr std::array<float, 4> kPixelWhite{1, 1, 1, 1};
constexpr uint32_t kPixelBlack = 0xFF000000u;
// The two faces are separate bits, so both is 1 | 2 = 3.
constexpr uint32_t kFaceFrontCode = 1, kFaceBackCode = 2, kFaceBothCode = 3;
constexpr uint32_t kCompareAlwaysCode = 0, kCompareEqualCode = 4;
constexpr uint32_t kActionKeep = 0, kActionIncrementSaturate = 2, kActionSet = 7;

// Channel-wise comparison of two 0xAARRGGBB values.
bool pixelsClose(uint32_t actual, uint32_t expected, int tolerance) {
    // Each byte is compared by itself, so a difference of 1 in red counts as 1 and not as 0x10000.
    // The channels are widened to int first because the difference may be negative.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

TEST(Context3DGLPixels, BlendFactorPairsMatchTheReference) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    for (const BlendCase& c : kBlendCases) {
        // One harness serves all cases, so the factors of the preceding case are replaced before a
        // new frame begins.
        harness.context->setBlendFactors(context3d::kBlendOne, context3d::kBlendZero);
        // In bytes the destination is 51, 153, 255 and 127.5, the source filled over it 204, 102,
        // 51 and 153 (r, g, b, a). The half in the destination alpha may round either way, which
        // the tolerance of 1 absorbs.
        harness.clear(0.2f, 0.6f, 1.0f, 0.5f);
        harness.context->setBlendFactors(c.source, c.destination);
        harness.fill({0.8f, 0.4f, 0.2f, 0.6f});
        harness.present();
        EXPECT_TRUE(pixelsClose(harness.pixel(16, 16), c.expected, 1))
            << "factors " << c.source << "," << c.destination << ": " << std::hex << harness.pixel(16, 16) << " vs " << c.expected;
    }
}

TEST(Context3DGLPixels, DepthCompareModesAgainstAClearedDepth) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    for (const DepthCase& c : kDepthCases) {
        // A GL clear writes depth only while the depth mask is on, and the preceding case left it
        // off. Without this line a stale depth could survive the clear to 0.5.
        harness.context->setDepthTest(true, context3d::kCompareLess);
        harness.clear(0, 0, 0, 1, 0.5f);
        // From here depth is compared but not written, so the case depends on `c.z` against the
        // cleared 0.5 alone.
        harness.context->setDepthTest(false, c.compare);
        harness.fill(kPixelRed, c.z);
        harness.present();
        EXPECT_EQ(harness.pixel(16, 16), c.shows ? 0xFFFF0000u : kPixelBlack) << "compare " << c.compare << " z " << c.z;
    }
}

TEST(Context3DGLPixels, CullingKeepsFacesAsWoundOnScreen) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    for (const CullCase& c : kCullCases) {
        // Drops the culling left by the preceding case, so each case starts from the same state.
        harness.context->setCulling(context3d::kFaceNone);
        harness.clear(0, 0, 0, 1);
        harness.context->setCulling(c.faces);
        // A clockwise rectangle on the left, a counter-clockwise one on the right; the top of the
        // frame is clip y = +1, so the upper band shows both.
        harness.drawRectangle(-1, 0, 0, 1, 0.5f, kPixelRed, true);
        harness.drawRectangle(0, 0, 1, 1, 0.5f, kPixelGreen, false);
        harness.present();
        EXPECT_EQ(harness.pixel(8, 4), c.frontShows ? 0xFFFF0000u : kPixelBlack) << "faces " << c.faces;
        EXPECT_EQ(harness.pixel(24, 4), c.backShows ? 0xFF00FF00u : kPixelBlack) << "faces " << c.faces;
        // Row 28 lies at about clip y = -0.78, outside both rectangles. A frame presented upside
        // down would show them here and leave row 4 black.
        EXPECT_EQ(harness.pixel(8, 28), kPixelBlack) << "the lower band stays clear";
    }
}

TEST(Context3DGLPixels, TwoSidedStencilActionsThenAnEqualProbe) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    for (const StencilCase& c : kStencilCases) {
        harness.context->setCulling(context3d::kFaceNone);
        harness.clear(0, 0, 0, 1, 1.0f, c.cleared);
        harness.context->setDepthTest(false, kCompareAlwaysCode);
        // The two rectangles are to change the stencil and not the colour. If their red were
        // written, a half that fails the probe would read red instead of black.
        harness.context->setColorMask(false, false, false, false);
        harness.context->setStencilReferenceValue(c.reference, 0xFF, 0xFF);
        // Both the stencil and the depth compare are always, so no fragment fails a test and each
        // half takes its face's action. The front face stores the reference.
        ASSERT_TRUE(harness.context->setStencilActions(kFaceFrontCode, kCompareAlwaysCode, kActionKeep, kActionKeep, kActionSet));
        // The back face counts up from the cleared value and ignores the reference. Saturating
        // means that 255 stays 255 and does not wrap to 0.
        ASSERT_TRUE(harness.context->setStencilActions(kFaceBackCode, kCompareAlwaysCode, kActionKeep, kActionKeep,
                                                       kActionIncrementSaturate));
        harness.drawRectangle(-1, -1, 0, 1, 0.5f, kPixelRed, true);
        harness.drawRectangle(0, -1, 1, 1, 0.5f, kPixelRed, false);
        // Needed for the green probe to show, and for the next case's clear, since a GL clear
        // obeys the colour mask too.
        harness.context->setColorMask(true, true, true, true);
        harness.context->setStencilReferenceValue(c.probe, 0xFF, 0xFF);
        // Keep in every slot makes the probe read the stencil without changing it.
        ASSERT_TRUE(harness.context->setStencilActions(kFaceBothCode, kCompareEqualCode, kActionKeep, kActionKeep, kActionKeep));
        harness.fill(kPixelGreen);
        harness.present();
        EXPECT_EQ(harness.pixel(8, 16), c.leftPasses ? 0xFF00FF00u : kPixelBlack) << c.cleared << " " << c.reference << " " << c.probe;
        EXPECT_EQ(harness.pixel(24, 16), c.rightPasses ? 0xFF00FF00u : kPixelBlack) << c.cleared << " " << c.reference << " " << c.probe;
        // Leaves a test that always passes and changes nothing, so the probe's equal compare does
        // not outlast its case.
        ASSERT_TRUE(harness.context->setStencilActions(kFaceBothCode, kCompareAlwaysCode, kActionKeep, kActionKeep, kActionKeep));
    }
}

TEST(Context3DGLPixels, ScissorRectanglesScaleWithTheBackBuffer) {
    for (const ScissorCase& c : kScissorCases) {
        // The scale is given to configureBackBuffer, so each case sets up its own context instead
        // of calling the harness's start().
        GLContext3DHarness harness;
        ASSERT_TRUE(harness.glHost.usable());
        harness.context = std::make_unique<Context3DGL>(harness.host, context3d::kProfileStandard, 40);
        ASSERT_TRUE(harness.context->initialize());
        // The third scale value is the product of the other two: 2 and 1.5 give 3.
        ASSERT_TRUE(harness.context->configureBackBuffer(64, 64, 0, false,
                                                         {c.contentsScale, c.zoomScale, c.contentsScale * c.zoomScale}));
        // The clear comes before the scissor is set. A GL clear is limited by the scissor, and
        // pixels outside the rectangle must be known to be black.
        harness.clear(0, 0, 0, 1);
        harness.context->setScissorRectangle(c.x, c.y, c.width, c.height);
        harness.fill(kPixelWhite);
        harness.present();
        // Mismatches are counted and checked once, so a misplaced rectangle gives one failure with
        // its parameters instead of up to 4096.
        int mismatches = 0;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const bool drawn = c.rows[y][x] == '1';
                if (harness.pixel(x, y) != (drawn ? 0xFFFFFFFFu : kPixelBlack)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << "scissor " << c.x << "," << c.y << " " << c.width << "x" << c.height << " scale "
                                 << c.contentsScale << "x" << c.zoomScale;
    }
}

TEST(Context3DGLPixels, FourSampleEdgesResolveToTheirCoverage) {
    for (const MultisampleCase& c : kMultisampleCases) {
        GLContext3DHarness harness;
        // The third argument, 2, asks for the antialiasing level that the checks below expect to
        // give 4 samples.
        ASSERT_TRUE(harness.start(32, 32, 2, false));
        harness.clear(0, 0, 0, 1);
        EXPECT_TRUE(harness.context->backBuffer().multisampled());
        EXPECT_EQ(harness.context->backBuffer().samples(), 4u);
        // A pixel is 2/32 = 1/16 wide in clip space, so column n starts at n/16 - 1. A fraction of
        // 0.5 puts the edge at 10.5/16 - 1 = -0.34375: columns 0 to 9 are fully covered, column 10
        // by half, column 11 not at all.
        const float edge = (10.0f + c.edgeFraction) / 16.0f - 1.0f;
        harness.drawRectangle(-1, -1, edge, 1, 0.5f, kPixelWhite);
        harness.present();
        // White over black makes red a direct measure of coverage. Four samples allow five levels,
        // about 0, 64, 128, 191 and 255.
        EXPECT_NEAR(static_cast<int>((harness.pixel(10, 16) >> 16) & 0xFF), static_cast<int>(c.red), 1) << c.edgeFraction;
        EXPECT_EQ(harness.pixel(9, 16), 0xFFFFFFFFu);
        EXPECT_EQ(harness.pixel(11, 16), kPixelBlack);
    }
}

// Draws a 4x4 texture magnified to the 32x32 frame and answers texel (x, y) as sampled.
class Context3DGLTextureScene {
public:
    // `readFormat` is the sampler's format flag ("" for plain textures, "dxt1" for block ones).
    Context3DGLTextureScene(GLContext3DHarness& harness, const std::string& readFormat) : harness_(harness) {
        // Five floats per vertex: position x, y, z, then u, v. Clip (-1, 1) carries texture
        // coordinate (0, 0), so texture row 0 lands at the top of the frame.
        vertices_ = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
        indices_ = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
        // The flag is joined straight onto "clamp", so a non-empty `readFormat` has to bring its
        // own comma, as ",dxt1" does.
        program_ = harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp" + readFormat +
                                                                     ">\nmov oc, ft0");
    }
    // Clears, draws and presents, after which texel() reads that frame. A failing ASSERT returns
    // from this method alone; the calling test goes on and would read an earlier frame.
    void draw(TextureResourceBase* texture) {
        harness_.clear(0, 0, 0, 1);
        ASSERT_TRUE(harness_.context->setProgram(program_));
        ASSERT_TRUE(harness_.context->setVertexBufferAt(0, vertices_, 0, kGLStreamFloat3, nullptr));
        // Same buffer as stream 0, starting 3 floats in, where u and v follow the position.
        ASSERT_TRUE(harness_.context->setVertexBufferAt(1, vertices_, 3, kGLStreamFloat2, nullptr));
        ASSERT_TRUE(harness_.context->setTextureAt(0, texture, nullptr));
        EXPECT_TRUE(harness_.draw(indices_, 2));
        harness_.present();
    }
    // Reads the centre of the 8x8 square that a texel of a 4x4 texture covers: texel 3 spans
    // pixels 24 to 31 and is read at 28. Other texture sizes need the harness's pixel() directly.
    [[nodiscard]] uint32_t texel(int32_t x, int32_t y) const { return harness_.pixel(x * 8 + 4, y * 8 + 4); }

private:
    // Held by reference, so the harness must outlive the scene. The scene does not delete the
    // objects below.
    GLContext3DHarness& harness_;
    VertexBufferGL* vertices_;
    IndexBufferGL* indices_;
    ProgramGL* program_;
};

TEST(Context3DGLPixels, PackedFormatsStoreAndWidenAsTheReference) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    Context3DGLTextureScene scene(harness, "");
    // BGRA texels into 565 and 4444 storage, and the same texels as 565 source pixels into bgra.
    std::array<uint8_t, 4 * 4 * 2> packed565{};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* px = kPackedSource[y][x];
            // The source bytes are blue, green, red, alpha. Red 255, green 128 and blue 8 become
            // 31, 32 and 1, packed as 0xFC01; alpha is dropped.
            const uint16_t value = static_cast<uint16_t>((px[2] >> 3) << 11 | (px[1] >> 2) << 5 | (px[0] >> 3));
            // The low byte goes first whatever the host's byte order, so 0xFC01 is stored as 01
            // FC.
            packed565[(y * 4 + x) * 2] = static_cast<uint8_t>(value);
            packed565[(y * 4 + x) * 2 + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    // The source lists data, bytes per row, pixel format, width and height: 16 bytes a row for
    // four 4-byte texels, 8 for four 565 ones. `expected` points to rows of four 0xAARRGGBB
    // values.
    struct PackedCase {
        uint32_t textureFormat;
        TextureUploadSource source;
        const uint32_t (*expected)[4];
    } cases[] = {
        {9, {&kPackedSource[0][0][0], 16, 1, 4, 4, false}, kExpected565},
        {10, {&kPackedSource[0][0][0], 16, 1, 4, 4, false}, kExpected4444},
        {1, {packed565.data(), 8, 9, 4, 4, false}, kExpectedFrom565},
    };
    for (const PackedCase& c : cases) {
        TextureGL* texture = harness.newTexture(4, 4, c.textureFormat);
        texture->uploadLevel = 0;
        ASSERT_TRUE(texture->uploadFromMemory(c.source, false)) << c.textureFormat;
        scene.draw(texture);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_TRUE(pixelsClose(scene.texel(x, y), c.expected[y][x], 1))
                    << "format " << c.textureFormat << " texel " << x << "," << y << ": " << std::hex << scene.texel(x, y)
                    << " vs " << c.expected[y][x];
            }
        }
    }
}

TEST(Context3DGLPixels, BlockFormatsDecodeAsTheReference) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    // The same sampler flag serves both block kinds, since both are uploaded to textures of format
    // 6 and differ in setCompressedKind alone.
    Context3DGLTextureScene scene(harness, ",dxt1");
    struct BlockCase {
        uint32_t kind;
        const uint8_t* block;
        const uint32_t (*expected)[4];
    } cases[] = {{0x01, kDxt1Block, kExpectedDxt1}, {0x08, kEtc2Block, kExpectedEtc2}};
    for (const BlockCase& c : cases) {
        // compressedFormats() is a mask with one bit per kind. A missing kind fails the test, but
        // the loop goes on so the other is still checked.
        if ((harness.context->compressedFormats() & c.kind) == 0) {
            ADD_FAILURE() << "the driver lacks block kind " << c.kind;
            continue;
        }
        TextureGL* texture = harness.newTexture(4, 4, 6);
        texture->setCompressedKind(c.kind);
        texture->uploadLevel = 0;
        // One 8-byte block holds all 4x4 texels, so the bytes per row are those of a single block
        // row.
        ASSERT_TRUE(texture->uploadFromMemory({c.block, 8, 6, 4, 4, false}, false)) << c.kind;
        scene.draw(texture);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_TRUE(pixelsClose(scene.texel(x, y), c.expected[y][x], 2))
                    << "kind " << c.kind << " texel " << x << "," << y << ": " << std::hex << scene.texel(x, y) << " vs "
                    << c.expected[y][x];
            }
        }
    }
}

// BGRA pixels uploaded into a block texture are encoded on the upload: in bands on the host's background
// workers beside the uploading thread, or on that thread alone, to the same blocks. A 32x32 texture
// drawn onto the 32x32 frame shows each texel at its pixel.
using Context3DGLBandedUpload = bitmaptest::WorkerPoolTest;
TEST_F(Context3DGLBandedUpload, BlockEncodingOnBackgroundWorkersEqualsTheUploadingThreadsAlone) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    Context3DGLTextureScene scene(harness, ",dxt1");
    // Here a driver without DXT1 skips the test, as there would be no encoding to compare.
    if ((harness.context->compressedFormats() & 0x01) == 0) GTEST_SKIP() << "the driver lacks DXT1";
    std::vector<uint32_t> source(32 * 32);
    for (uint32_t y = 0; y < 32; ++y) {
        // Red rises with x, green with y, and blue alternates between 0 and 0xC0 like a
        // chessboard, so neighbouring blocks differ and a band put in the wrong place shows. Texel
        // (3, 2) is 0xFF1810C0.
        for (uint32_t x = 0; x < 32; ++x) source[y * 32 + x] = 0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | ((x ^ y) & 1) * 0xC0;
    }
    platform::SpinLock reservation;
    // The pool keeps using the lock it is given, which is declared first and so destroyed after
    // it.
    BackgroundThreadManager pool(reservation, 5);
    std::vector<uint32_t> frames[2];
    // The flag also indexes `frames`: 0 holds the frame encoded on the uploading thread alone, 1
    // the one with workers.
    for (const bool banded : {false, true}) {
        harness.host.workers = banded ? &pool : nullptr;
        TextureGL* texture = harness.newTexture(32, 32, 6);
        texture->setCompressedKind(0x01);
        texture->uploadLevel = 0;
        ASSERT_TRUE(texture->uploadFromMemory({reinterpret_cast<const uint8_t*>(source.data()), 128, 1, 32, 32, false}, false));
        scene.draw(texture);
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x) frames[banded].push_back(harness.pixel(x, y));
        }
    }
    // The pool is declared after the harness and is destroyed before it, so the host must not keep
    // pointing at it.
    harness.host.workers = nullptr;
    // Exact equality: how the work is split must not change a single block.
    EXPECT_EQ(frames[1], frames[0]);
    int32_t far = 0;
    // DXT1 is lossy, with four colours at most per 4x4 block, so the source is matched loosely.
    // This catches both paths agreeing on a wrong picture, which the equality above cannot.
    for (size_t at = 0; at < source.size(); ++at) far += !pixelsClose(frames[0][at], source[at], 48);
    EXPECT_EQ(far, 0) << "the blocks decode near the uploaded pixels";
    // Every worker lent to the upload came back.
    EXPECT_EQ(pool.acquireWorkers(16, nullptr, false), 4);
}

TEST(Context3DGLPixels, ReadBackPlacesTheRectangleAtTheOffset) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    const std::array<float, 4> colourA{0, 0, 1, 1}, colourB{1, 0, 0, 1}, colourC{0, 1, 0, 1};
    // The default value matches none of the drawn colours, so a pixel that readPixels wrote cannot
    // pass for an untouched one.
    const auto valueOf = [](char name) -> uint32_t {
        switch (name) {
            case 'a': return 0xFF0000FFu;
            case 'b': return 0xFFFF0000u;
            case 'c': return 0xFF00FF00u;
            default: return 0x12345678u;
        }
    };
    for (const ReadBackCase& c : kReadBackCases) {
        // Blue everywhere, then red in the top left quarter and green in the bottom right. No
        // mirroring or half turn maps this picture onto itself, so a flipped read-back shows.
        harness.clear(colourA[0], colourA[1], colourA[2], colourA[3]);
        harness.drawRectangle(-1, 0, 0, 1, 0.5f, colourB);
        harness.drawRectangle(0, -1, 1, 0, 0.5f, colourC);
        // The destination is larger than the 32x32 back buffer, leaving a margin that must stay
        // untouched.
        std::vector<uint32_t> destination(40 * 36, valueOf('.'));
        harness.context->setReadBackRect(c.rectX, c.rectY, c.rectWidth, c.rectHeight);
        harness.context->setReadBackOffset(c.offsetX, c.offsetY);
        // Reads the back buffer before it is presented; 160 is the destination's row size, 40
        // pixels of 4 bytes.
        ASSERT_TRUE(harness.context->backBuffer().readPixels(reinterpret_cast<uint8_t*>(destination.data()), 40, 36, 160, false));
        int mismatches = 0;
        for (int32_t y = 0; y < 36; ++y) {
            for (int32_t x = 0; x < 40; ++x) mismatches += destination[static_cast<std::size_t>(y * 40 + x)] != valueOf(c.rows[y][x]);
        }
        EXPECT_EQ(mismatches, 0) << "rectangle " << c.rectX << "," << c.rectY << " " << c.rectWidth << "x" << c.rectHeight
                                 << " offset " << c.offsetX << "," << c.offsetY;
        harness.present();
    }
}

}  // namespace
}  // namespace lumio
