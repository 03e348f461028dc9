// Device glyphs queued as images on a glyph-run fill (as text lines draw them) paint the pixels of
// the same glyphs drawn into a device text bitmap and shown whole (as text fields draw them), to a
// step of rounding, and the whole bitmap lies on the device pixels it was drawn for, compared pixel by
// pixel within one run (so no rasteriser's glyph pixels are pinned).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "player/movie/shapes/TextFieldEdges.h"
#include "render/software/BitmapFill.h"
#include "render/software/RBlendGroup.h"
#include "text/classic/DeviceGlyphRun.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/fonts/FontFace.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/text/fonts/FontTestSupport.h"

namespace lumio::testing {
namespace {

constexpr int32_t kCanvasWidth = 400;
constexpr int32_t kCanvasHeight = 260;

struct Case {
    const char* name;
    const char* text;
    double size;      // pixels at scale 1
    double x, y;      // the baseline origin, in pixels
    double scale;
    int32_t factor;   // device units per pixel
    uint32_t argb;    // the text colour, not premultiplied
    bool overlay;     // the drawing blended with overlay
};

class DeviceTextGlyphRun : public ::testing::Test {
protected:
    void SetUp() override {
        fonts::FontStatus status = 0;
        provider_ = text::DeviceFontProvider::create(allocator_, &status);
        ASSERT_NE(provider_, nullptr);
        face_ = provider_->fontForName(&status, u"Liberation Serif", false, false);
        ASSERT_NE(face_, nullptr);
        rasterizer_ = text::DeviceGlyphRasterizer::create(*provider_);
        ASSERT_TRUE(rasterizer_);
    }
    void TearDown() override {
        rasterizer_.reset();
        if (provider_ != nullptr) provider_->release();
    }

    // The case's line drawn into its device bitmap and shown whole, or queued on a glyph-run fill
    // over the bitmap's pixels, onto a white canvas; the bitmap is kept in `drawn`.
    std::vector<uint32_t> painted(const Case& c, bool glyphRun, text::DeviceTextSurface* drawn = nullptr,
                                  std::vector<uint32_t>* drawnPixels = nullptr) {
        test::WhiteCanvas canvas(kCanvasWidth, kCanvasHeight, c.factor);
        TextContentRequest request;
        request.matrix.form = MATRIX::kFloatForm;
        const double perTwip = c.scale * c.factor / 20.0;
        request.matrix.setValues(static_cast<int32_t>(std::lround(c.x * c.factor)),
                                 static_cast<int32_t>(std::lround(c.y * c.factor)), perTwip, 0, 0, perTwip);
        request.rasterizer = &canvas.rasterizer;
        request.factor = c.factor;
        // Glyphs at fractional pens along the baseline, 0.55 em apart.
        std::vector<text::PlacedDeviceGlyph> glyphs;
        const MATRIX& m = request.matrix;
        const double originX = static_cast<double>(m.tx) / c.factor, originY = static_cast<double>(m.ty) / c.factor;
        for (int32_t i = 0; c.text[i] != 0; ++i) {
            fonts::FontStatus status = 0;
            const uint16_t id = fonts::glyphForCode(&status, *face_, static_cast<uint8_t>(c.text[i]));
            glyphs.push_back({id, originX + i * 0.55 * c.size * c.scale, originY});
        }
        const double em = c.size * 20;
        const SRECT box{-20, static_cast<int32_t>(em * 0.55 * static_cast<double>(glyphs.size()) + 40),
                        static_cast<int32_t>(-em - 20), static_cast<int32_t>(em * 0.4 + 20)};
        std::optional<DeviceTextBitmap> bitmap = deviceTextBitmapOver(request, box);
        EXPECT_TRUE(bitmap.has_value()) << c.name;
        if (!bitmap) return {};
        rasterizer_->drawGlyphs(face_, c.size * c.scale, glyphs.data(), glyphs.size(), bitmap->surface, c.argb);
        if (drawn != nullptr) {
            *drawn = bitmap->surface;
            drawnPixels->assign(bitmap->surface.pixels,
                                bitmap->surface.pixels + static_cast<std::ptrdiff_t>(bitmap->surface.width) *
                                                             bitmap->surface.height);
        }
        DrawingData data;
        EdgeBuilder builder(&data.edges(), 10);
        if (glyphRun) {
            auto run = std::make_shared<classic::GlyphRunFill>(classic::Varnel::instance().glyphLock(), nullptr);
            EXPECT_TRUE(classic::drawDeviceGlyphs(classic::Varnel::instance(), *rasterizer_, face_, c.size * c.scale,
                                                  glyphs.data(), glyphs.size(), c.argb, *run))
                << c.name;
            builder.setFills(&pushGlyphRunFill(request, std::move(run), 1, data), nullptr, EdgeRule::NonZero);
            const text::DeviceTextSurface& at = bitmap->surface;
            const auto corner = [&](int32_t x, int32_t y) { return SPOINT{x * c.factor, y * c.factor}; };
            const SPOINT corners[4] = {corner(at.left, at.top), corner(at.left + at.width, at.top),
                                       corner(at.left + at.width, at.top + at.height),
                                       corner(at.left, at.top + at.height)};
            for (int i = 0; i < 4; ++i) builder.addCurve(curveFromLine(corners[i], corners[(i + 1) % 4]));
        } else {
            pushDeviceTextBitmap(request, *bitmap, 1, builder, data);
        }
        BlendStack stack;
        if (c.overlay) {
            canvas.rasterizer.pushLayerId(stack);
            stack.modes[stack.count++] = static_cast<uint8_t>(BlendMode::Overlay);
        }
        canvas.rasterizer.addShapeEdges(data.edges().head(), data.fillHead(), nullptr, c.overlay ? &stack : nullptr);
        canvas.rasterizer.paintAll();
        return test::surfaceArgb(*canvas.surface);
    }

    fonts::testing::TestAllocator allocator_;
    text::DeviceFontProvider* provider_ = nullptr;
    fonts::FontFace* face_ = nullptr;
    std::unique_ptr<text::DeviceGlyphRasterizer> rasterizer_;
};

TEST_F(DeviceTextGlyphRun, PaintsThePixelsOfTheWholeBitmap) {
    const Case cases[] = {
        {"16 px at whole pixels", "Wavy fjords, gypsy jQ", 16, 4, 20, 1, 1, 0xFF000000, false},
        {"16 px at a third of a pixel", "Wavy fjords, gypsy jQ", 16, 4.33, 20.33, 1, 4, 0xFF000000, false},
        {"translucent at half a pixel", "Wavy fjords", 24, 3.5, 30.5, 1, 4, 0x662040C0, false},
        {"scaled by 1.5", "quick brown fox", 16, 2.25, 24.75, 1.5, 4, 0xFF000000, false},
        {"scaled by 0.7", "quick brown fox", 20, 3.1, 18.6, 0.7, 4, 0xFF102030, false},
        // At large scales the bitmap's device pixels lie far from whole twips of the line.
        {"scaled by 100", "Wj", 2, 3.3, 200.7, 100, 1, 0xFF000000, false},
        {"scaled by 100 at a quarter of a pixel", "Wj", 2, 3.25, 200.75, 100, 4, 0xFF204080, false},
        {"scaled by 47", "fox", 4, 1.7, 190.3, 47, 4, 0xFF000000, false},
        // A transparent pixel under overlay leaves what is below.
        {"overlay", "Wavy fjords, gypsy jQ", 16, 4.33, 20.33, 1, 4, 0xFF2040C0, true},
        {"overlay scaled by 100", "Wj", 2, 3.3, 200.7, 100, 1, 0xFF000000, true},
    };
    for (const Case& c : cases) {
        text::DeviceTextSurface drawn;
        std::vector<uint32_t> drawnPixels;
        const std::vector<uint32_t> whole = painted(c, false, &drawn, &drawnPixels);
        const std::vector<uint32_t> run = painted(c, true);
        ASSERT_EQ(whole.size(), run.size()) << c.name;
        // The bitmap rounds each glyph's blend to 8 bits before it is shown, the run blends each
        // glyph into the target: where translucent glyphs overlap, the roundings add up to 3 levels.
        int32_t differing = 0, inked = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            for (int32_t shift : {0, 8, 16, 24}) {
                const auto channel = [shift](uint32_t p) { return static_cast<int32_t>((p >> shift) & 255); };
                if (std::abs(channel(whole[i]) - channel(run[i])) > 3) {
                    ++differing;
                    break;
                }
            }
            if (whole[i] != 0xFFFFFFFF) ++inked;
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(inked, 20) << c.name;
        if (c.overlay) continue;
        // The whole bitmap lies on the device pixels it was drawn for: each canvas pixel is its
        // bitmap pixel over white (to a step of rounding).
        int32_t misplaced = 0;
        for (int32_t y = std::max(drawn.top, 0); y < std::min(drawn.top + drawn.height, kCanvasHeight); ++y) {
            for (int32_t x = std::max(drawn.left, 0); x < std::min(drawn.left + drawn.width, kCanvasWidth); ++x) {
                const uint32_t p = drawnPixels[static_cast<std::size_t>(y - drawn.top) * drawn.width + (x - drawn.left)];
                const uint32_t q = whole[static_cast<std::size_t>(y) * kCanvasWidth + x];
                for (int32_t shift : {0, 8, 16}) {
                    const int32_t expected = static_cast<int32_t>(((p >> shift) & 255) + 255 - (p >> 24));
                    if (std::abs(expected - static_cast<int32_t>((q >> shift) & 255)) > 1) {
                        ++misplaced;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(misplaced, 0) << c.name;
    }
}

// The fill's recorded matrix takes the bitmap's pixels back to the node's twips, so that the node's
// matrix places them on the device units they cover, under matrices upright, turned by each quarter
// and scaled unevenly.
TEST_F(DeviceTextGlyphRun, RecordsTheMapFromBitmapPixelsToNodeTwips) {
    struct Turned {
        const char* name;
        double a, b, c, d;
    };
    const Turned matrices[] = {{"upright", 1.5, 0, 0, 0.75},     {"a quarter clockwise", 0, 2, -1, 0},
                               {"upside down", -0.8, 0, 0, -0.8}, {"a quarter back", 0, -1.25, 3, 0},
                               {"mirrored", -1, 0, 0, 1}};
    constexpr int32_t kFactor = 4;
    for (const Turned& t : matrices) {
        TextContentRequest request;
        request.matrix.form = MATRIX::kFloatForm;
        request.matrix.setValues(813, 1207, t.a * kFactor / 20, t.b * kFactor / 20, t.c * kFactor / 20,
                                 t.d * kFactor / 20);
        request.factor = kFactor;
        std::optional<DeviceTextBitmap> bitmap = deviceTextBitmapOver(request, SRECT{-300, 900, -400, 200});
        ASSERT_TRUE(bitmap.has_value()) << t.name;
        DrawingData data;
        EdgeBuilder builder(&data.edges(), 10);
        pushDeviceTextBitmap(request, *bitmap, 1, builder, data);
        ASSERT_NE(data.fillHead(), nullptr) << t.name;
        ASSERT_EQ(data.fillHead()->kind, FillKind::Bitmap) << t.name;
        const MATRIX& toTwips = data.fillHead()->data<BitmapFill>().matrix;
        for (const SPOINT corner :
             {SPOINT{0, 0}, SPOINT{bitmap->surface.width, 0}, SPOINT{0, bitmap->surface.height}}) {
            const SPOINT device = request.matrix.transformPoint(toTwips.transformPoint(corner));
            // Within a device unit and the twip the translation is rounded to.
            EXPECT_NEAR(device.x, (bitmap->surface.left + corner.x) * kFactor, 2) << t.name;
            EXPECT_NEAR(device.y, (bitmap->surface.top + corner.y) * kFactor, 2) << t.name;
        }
    }
}

}  // namespace
}  // namespace lumio::testing
