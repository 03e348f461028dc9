#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "tests/text/fonts/scaler/OutlineTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts {
namespace {

struct CffFontCase {
    std::string path;
    uint32_t faceIndex;
};

std::vector<CffFontCase> cffFonts() {
    return {
        {"/usr/share/fonts/opentype/freefont/FreeSans.otf", 0},
        {"/usr/share/fonts/opentype/freefont/FreeSerif.otf", 0},
        {testing::fixturePath("NotoSansCJK-subset.ttc").string(), 0},
        {testing::fixturePath("NotoSansCJK-subset.ttc").string(), 3},
    };
}

class FreeTypeFace {
public:
    FreeTypeFace(const std::vector<uint8_t>& bytes, uint32_t index) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()),
                                     static_cast<FT_Long>(index), &face_),
                  0);
    }
    ~FreeTypeFace() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct ScalerFixture {
    testing::TestAllocator allocator;
    std::unique_ptr<testing::OpenedFace> opened;
    GlyphScaler* scaler = nullptr;
    GlyphPath path;

    explicit ScalerFixture(const CffFontCase& font) {
        opened = testing::openFace(allocator, testing::readFile(font.path), font.faceIndex);
        FontStatus status = 0;
        if (opened->face) scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1, 0);
        EXPECT_EQ(status, 0);
    }
    ~ScalerFixture() {
        allocator.release(path.data);
        GlyphScaler::destroy(scaler);
    }
};

// Every glyph's outline in font units (a transform of units per em pixels per em, so one pixel
// is one unit) equals FreeType's unscaled, unhinted outline point for point.
TEST(CffOutlineOracle, EveryGlyphInFontUnitsMatchesFreeType) {
    for (const CffFontCase& font : cffFonts()) {
        ScalerFixture fixture(font);
        ASSERT_NE(fixture.scaler, nullptr) << font.path;
        ASSERT_TRUE(fixture.scaler->isCff()) << font.path;
        FreeTypeFace ft(fixture.opened->bytes, font.faceIndex);
        ASSERT_EQ(static_cast<uint32_t>(ft.get()->num_glyphs), fixture.scaler->glyphCount());
        const int32_t upem = static_cast<int32_t>(unitsPerEm(fixture.opened->face));
        GlyphTransform transform;
        transform.a = transform.d = upem << 16;
        int mismatches = 0;
        size_t comparedPoints = 0;
        for (uint32_t glyph = 0; glyph < fixture.scaler->glyphCount() && mismatches < 5; ++glyph) {
            FontStatus status = 0;
            fixture.scaler->glyphOutline(&status, glyph, transform, fixture.path);
            ASSERT_EQ(status, 0) << font.path << " glyph " << glyph;
            ASSERT_EQ(FT_Load_Glyph(ft.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
            const auto ours = testing::flattenPath(fixture.path, [](int32_t v) { return int64_t{(v + 0x8000) >> 16}; });
            const auto theirs = testing::fromFreeType(ft.get()->glyph->outline, [](FT_Pos v) { return int64_t{v}; });
            comparedPoints += theirs.x.size();
            const std::string difference = testing::outlineDifference(ours, theirs, 0);
            if (!difference.empty()) {
                ++mismatches;
                ADD_FAILURE() << font.path << " face " << font.faceIndex << " glyph " << glyph << ": " << difference;
            }
        }
        EXPECT_GT(comparedPoints, 20u * fixture.scaler->glyphCount()) << font.path;
    }
}

}  // namespace
}  // namespace lumio::fonts
