// Device glyph runs queued on a glyph-run fill: the bitmaps their glyphs take from the glyph caches.
#include "text/classic/DeviceGlyphRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/DeviceFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextRun.h"

namespace lumio::classic {
namespace {

class DeviceGlyphRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts::FontStatus status = 0;
        provider_ = text::DeviceFontProvider::create(allocator_, &status);
        ASSERT_NE(provider_, nullptr);
        fonts_.emplace(*provider_);
        rasterizer_ = text::DeviceGlyphRasterizer::create(*provider_);
        ASSERT_TRUE(rasterizer_);
    }
    void TearDown() override {
        rasterizer_.reset();
        fonts_.reset();
        if (provider_ != nullptr) provider_->release();
    }

    // The bitmap the glyph of "R" takes, in the family's face of a style (bit 0 italic, bit 1 bold),
    // at one size.
    GlyphBitmapRef bitmapOfR(const char* family, int style) {
        fonts::FontFace* face = fonts_->fontForFamily(family, style);
        EXPECT_NE(face, nullptr);
        if (face == nullptr) return {};
        text::DeviceTextRun run(*fonts_, face, 24, 0, nullptr, (style & 2) != 0, (style & 1) != 0);
        (void)run.layout(u"R", 1);
        Varnel& context = Varnel::instance();
        GlyphRunFill fill(context.glyphLock(), nullptr);
        EXPECT_TRUE(drawDeviceGlyphRun(context, *rasterizer_, run, 8, 30, 1, 0xFF000000, fill));
        EXPECT_EQ(fill.glyphCount(), 1u);
        return fill.glyphCount() == 1 ? fill.glyph(0).bitmap : GlyphBitmapRef{};
    }

    fonts::testing::TestAllocator allocator_;
    text::DeviceFontProvider* provider_ = nullptr;
    std::optional<text::DeviceFonts> fonts_;
    std::unique_ptr<text::DeviceGlyphRasterizer> rasterizer_;
};

bool samePixels(const GlyphBitmap& a, const GlyphBitmap& b) {
    return a.width == b.width && a.height == b.height &&
           std::memcmp(a.pixels.get(), b.pixels.get(), static_cast<size_t>(a.width) * a.height) == 0;
}

// A family without bold or italic faces: its four styles come from one file, three of them
// emboldened or slanted. Each keeps a bitmap of its own; drawn again, a style finds its own.
TEST_F(DeviceGlyphRunTest, OneFileRegularAndSyntheticStylesTakeBitmapsOfTheirOwn) {
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    std::vector<GlyphBitmapRef> styles;
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        styles.push_back(bitmapOfR(kFamily, style));
        ASSERT_TRUE(styles.back());
    }
    for (size_t i = 0; i < styles.size(); ++i) {
        for (size_t j = i + 1; j < styles.size(); ++j) {
            EXPECT_FALSE(samePixels(*styles[i], *styles[j])) << i << " and " << j;
        }
    }
    for (int style = 0; style < 4; ++style) {
        const GlyphBitmapRef again = bitmapOfR(kFamily, style);
        ASSERT_TRUE(again);
        EXPECT_EQ(again.get(), styles[static_cast<size_t>(style)].get()) << style;
    }
}

}  // namespace
}  // namespace lumio::classic
