// A text node's glyph run drawn through the GPU renderer: glyphs with bitmaps through the atlas,
// glyphs too large for a bitmap from their outlines, read back through the headless GL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/os/SpinLock.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "support/RendererDevice.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/GpuGlyphRun.h"

namespace lumio::testing {
namespace {

constexpr int32_t kSide = 32;  // pixels
// Colours are ARGB with full alpha, so a fully covered pixel takes the glyph's exact colour and
// can be compared without a tolerance.
constexpr uint32_t kBackground = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A glyph over pixels 8..24 whose bitmap covers them whole.
classic::PlacedGlyph bitmapGlyph(uint32_t colour) {
    classic::PlacedGlyph glyph;
    glyph.bitmap = classic::GlyphBitmap::create(16, 16);
    // The bitmap is 16 by 16 and so is the rectangle from 8 to 24, so each texel falls on one
    // pixel.
    std::fill_n(glyph.bitmap->pixels.get(), glyph.bitmap->byteSize(), 255);
    glyph.left = glyph.top = 8;
    glyph.right = glyph.bottom = 24;
    glyph.colour = colour;
    return glyph;
}

// A glyph whose outline is a square over pixels 8..24 from the origin (x, y), or a zigzag of that
// many points.
classic::VectorGlyph vectorGlyph(uint32_t colour, double x = 0.0, double y = 0.0, int32_t zigzag = 0) {
    classic::VectorGlyph glyph;
    glyph.colour = colour;
    std::vector<classic::OutlinePoint>& points = glyph.outline.points;
    const auto point = [&points](classic::OutlineCommand command, float px, float py) {
        classic::OutlinePoint p;
        p.command = command;
        p.x = px;
        p.y = py;
        points.push_back(p);
    };
    point(classic::OutlineCommand::MoveTo, 0, 0);
    // The zigzag runs along the square's top edge and is 64 units, or one pixel, high. With 0 the
    // loop adds nothing and the outline has five points, the last on the first; with 70000 it has
    // 70005.
    for (int32_t i = 0; i < zigzag; ++i) {
        point(classic::OutlineCommand::LineTo, 1024.0f * static_cast<float>(i) / static_cast<float>(zigzag),
              i % 2 == 0 ? 0.0f : 64.0f);
    }
    point(classic::OutlineCommand::LineTo, 1024, 0);
    point(classic::OutlineCommand::LineTo, 1024, 1024);
    point(classic::OutlineCommand::LineTo, 0, 1024);
    point(classic::OutlineCommand::LineTo, 0, 0);
    // The outline is drawn in units of 1024 to the side: 1024 * 16 / 1024 + 8 = 24, the far edge
    // in pixels.
    glyph.a = glyph.d = 16.0 / 1024.0;
    glyph.tx = x + 8.0;
    glyph.ty = y + 8.0;
    return glyph;
}

// The answer has three states: true when the run was drawn, false when nothing in it could show,
// and empty when the GPU cannot draw the run and the rasteriser has to.
struct Drawn {
    std::optional<bool> answer;
    std::vector<uint32_t> pixels;
};

// Clears the target first, so each run starts from the plain background, and reads back only after
// endTarget. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
Drawn drawRun(test::RendererDevice& device, classic::GlyphRunFill& run) {
    const SRECT whole{0, kSide, 0, kSide};
    EXPECT_TRUE(device.renderer->beginTargetClear(*device.target, &whole, 1, kBackground));
    Drawn drawn{classic::drawGlyphRunFillOnGpu(run, *device.renderer), {}};
    device.renderer->endTarget();
    drawn.pixels = device.readBack();
    return drawn;
}

// The alpha is forced to full so that colours alone are compared. Pixel (16, 16) lies inside the
// 8..24 square of both kinds of glyph.
uint32_t centre(const Drawn& drawn) { return drawn.pixels[static_cast<size_t>(16 * kSide + 16)] | 0xFF000000u; }

TEST(GpuGlyphRun, GlyphsPaintInTheOrderTheyWereQueued) {
    test::RendererDevice device(kSide, kSide);
    LUMIO_REQUIRE_RENDERER(device);
    platform::SpinLock lock;
    // Both orders are needed: painting all outlines before all bitmaps, or the reverse, would pass
    // one of them and fail the other.
    for (const bool vectorFirst : {true, false}) {
        SCOPED_TRACE(vectorFirst ? "outline under bitmap" : "bitmap under outline");
        classic::GlyphRunFill run(lock, nullptr);
        if (vectorFirst) run.appendVectorGlyph(vectorGlyph(kRed));
        run.appendGlyph(bitmapGlyph(kBlue), classic::CSMEntry{});
        if (!vectorFirst) run.appendVectorGlyph(vectorGlyph(kRed));
        const Drawn drawn = drawRun(device, run);
        EXPECT_EQ(drawn.answer, std::optional<bool>(true));
        EXPECT_EQ(centre(drawn), vectorFirst ? kBlue : kRed);
    }
}

// A mask over the target's left half, opened around each batch of quads.
class LeftHalfMask final : public classic::GlyphQuadMask {
public:
    explicit LeftHalfMask(IGPURenderInterface& renderer) : renderer_(renderer) {}
    // The quad drawn between beginMask and endMaskContent becomes the mask, here columns 0 to 15.
    // It stays in force for the glyph quads that follow, until close pops it.
    void open() override {
        ++opened;
        const SRECT half{0, kSide / 2, 0, kSide};
        renderer_.beginMask(half);
        GPURenderRecord draw;
        GPURenderParams fill;
        fill.setColor(0xFFFFFFFFu);
        EXPECT_TRUE(renderer_.setupFill(draw, nullptr, 0, fill, nullptr, 0, nullptr));
        EXPECT_TRUE(renderer_.drawQuad(0, 0, kSide / 2.0f, kSide));
        renderer_.endMaskContent();
    }
    void close() override {
        // Each open needs one close, or the nesting checked after the draw would not return to 0.
        ++closed;
        renderer_.popMask();
    }
    int32_t opened = 0, closed = 0;

private:
    IGPURenderInterface& renderer_;
};

TEST(GpuGlyphRun, AQuadMaskCutsTheGlyphsWithBitmapsAndNotTheOutlines) {
    test::RendererDevice device(kSide, kSide);
    LUMIO_REQUIRE_RENDERER(device);
    platform::SpinLock lock;
    // An outline, a bitmap glyph over it, and the outline again: one batch of quads between them.
    classic::GlyphRunFill run(lock, nullptr);
    run.appendVectorGlyph(vectorGlyph(kRed));
    run.appendGlyph(bitmapGlyph(kBlue), classic::CSMEntry{});
    // Moved down 8 pixels, this square covers rows 16 to 31, leaving rows 8 to 15 to the first
    // outline and the bitmap.
    run.appendVectorGlyph(vectorGlyph(kRed, 0.0, 8.0));
    // Meshing is called apart from drawing here because the drawing call is the one that takes the
    // mask.
    std::optional<classic::GpuGlyphRunMeshes> meshes = classic::meshGlyphRunOnGpu(run, *device.renderer);
    ASSERT_TRUE(meshes);
    const SRECT whole{0, kSide, 0, kSide};
    ASSERT_TRUE(device.renderer->beginTargetClear(*device.target, &whole, 1, kBackground));
    LeftHalfMask mask(*device.renderer);
    EXPECT_TRUE(classic::drawMeshedGlyphRunOnGpu(run, *meshes, *device.renderer, &mask));
    EXPECT_EQ(device.renderer->maskNesting(), 0);
    device.renderer->endTarget();
    const std::vector<uint32_t> pixels = device.readBack();
    const auto at = [&pixels](int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y * kSide + x)] | 0xFF000000u;
    };
    EXPECT_EQ(mask.opened, 1);
    EXPECT_EQ(mask.closed, 1);
    // The bitmap glyph shows inside the mask only; the first outline shows beside it, uncut, and the
    // second over both.
    EXPECT_EQ(at(12, 10), kBlue);
    // Column 20 is outside the mask, so the blue quad is cut and the first outline shows through.
    EXPECT_EQ(at(20, 10), kRed);
    EXPECT_EQ(at(12, 20), kRed);
    // Row 28 is below the first square and column 20 outside the mask, so red here can only be the
    // second outline, uncut.
    EXPECT_EQ(at(20, 28), kRed);
}

TEST(GpuGlyphRun, AnOutlineThatCannotBeMeshedLeavesTheRunUndrawnForTheRasteriser) {
    test::RendererDevice device(kSide, kSide);
    LUMIO_REQUIRE_RENDERER(device);
    platform::SpinLock lock;
    classic::GlyphRunFill run(lock, nullptr);
    run.appendGlyph(bitmapGlyph(kBlue), classic::CSMEntry{});
    // The bitmap glyph queued before this one could be drawn by itself, yet it must not appear: a
    // run left half painted would be painted twice once the rasteriser takes it over.
    run.appendVectorGlyph(vectorGlyph(kRed, 0.0, 0.0, 70000));
    const Drawn drawn = drawRun(device, run);
    EXPECT_EQ(drawn.answer, std::nullopt);
    EXPECT_EQ(std::count(drawn.pixels.begin(), drawn.pixels.end(), kBackground), kSide * kSide);
}

TEST(GpuGlyphRun, OutlinesPlacedPastTheWorldOrAtNoNumberAreLeftOut) {
    test::RendererDevice device(kSide, kSide);
    LUMIO_REQUIRE_RENDERER(device);
    platform::SpinLock lock;
    // 2^32 pixels on: a 32-bit origin would wrap onto the target.
    const double wrapped = 4294967296.0;
    // Each bad value is tried in x or in y with the other at 0, so both coordinates have to be
    // checked. With the 8 that vectorGlyph adds, 4294967296 + 8 cut to 32 bits is 8, which would
    // put the square right on the target.
    const double origins[][2] = {
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {0.0, std::numeric_limits<double>::infinity()},
        {wrapped, 0.0},
        {0.0, -wrapped},
    };
    for (const auto& origin : origins) {
        SCOPED_TRACE(origin[0]);
        SCOPED_TRACE(origin[1]);
        classic::GlyphRunFill run(lock, nullptr);
        run.appendVectorGlyph(vectorGlyph(kRed, origin[0], origin[1]));
        const Drawn drawn = drawRun(device, run);
        // False and not empty: such an outline is skipped as having nothing to show, and does not
        // send the run to the rasteriser.
        EXPECT_EQ(drawn.answer, std::optional<bool>(false));
        EXPECT_EQ(std::count(drawn.pixels.begin(), drawn.pixels.end(), kBackground), kSide * kSide);
    }
}

}  // namespace
}  // namespace lumio::testing
