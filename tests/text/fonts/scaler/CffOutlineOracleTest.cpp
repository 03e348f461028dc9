/*
 * Compares a CFF scaler's unhinted outlines with FreeType's for the same font bytes. For each font
 * a ScalerFixture loads the file and builds the scaler, then a FreeTypeFace opens the fixture's
 * bytes, so the fixture has to outlive it. Glyph by glyph, both outlines become integer point
 * lists that are compared under a tolerance. One test works in font units and allows no
 * difference, the other applies scaling matrices and works in 1/64 pixel.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>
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
    // FT_New_Memory_Face does not copy the data, so bytes must stay alive and unmoved as long as
    // this object. The checks are EXPECT because ASSERT returns from the function, which a
    // constructor does not allow.
    FreeTypeFace(const std::vector<uint8_t>& bytes, uint32_t index) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()),
                                     static_cast<FT_Long>(index), &face_),
                  0);
    }
    // The face goes before the library that owns it, and face_ is still null if opening failed.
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

    // The flags argument 0 leaves out hinting and stem darkening. If the face cannot be opened,
    // scaler stays null while status stays 0, so tests must check the pointer before they use it.
    explicit ScalerFixture(const CffFontCase& font) {
        opened = testing::openFace(allocator, testing::readFile(font.path), font.faceIndex);
        FontStatus status = 0;
        if (opened->face) scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1, 0);
        EXPECT_EQ(status, 0);
    }
    // The body runs before any member is destroyed, so the allocator and the opened face still
    // exist while the path buffer and the scaler are given back.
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
            // Rounds 16.16 to the nearest whole unit: 1.5 is 0x18000, and adding 0x8000 before the
            // shift gives 2.
            const auto ours = testing::flattenPath(fixture.path, [](int32_t v) { return int64_t{(v + 0x8000) >> 16}; });
            const auto theirs = testing::fromFreeType(ft.get()->glyph->outline, [](FT_Pos v) { return int64_t{v}; });
            comparedPoints += theirs.x.size();
            const std::string difference = testing::outlineDifference(ours, theirs, 0);
            if (!difference.empty()) {
                ++mismatches;
                ADD_FAILURE() << font.path << " face " << font.faceIndex << " glyph " << glyph << ": " << difference;
            }
        }
        // Guards against passing on empty outlines: FreeType's outlines must average more than 20
        // points a glyph. The early stop after five mismatches also lowers this sum.
        EXPECT_GT(comparedPoints, 20u * fixture.scaler->glyphCount()) << font.path;
    }
}

struct ScaledCase {
    const char* label;
    int32_t ppem;
    double xx, xy, yx, yy;  // the matrix applied after scaling, as FreeType's FT_Matrix
};

// Scaled outlines at sizes from 9 to 48 pixels, upright, rotated and skewed, lie within 1/64
// pixel of the exact transform of FreeType's unscaled outline, and within FreeType's own scaled
// outline under the same transform by 1/64 pixel (2/64 when rotated: FreeType rounds the scaled
// points to 1/64 before it rotates them).
TEST(CffOutlineOracle, ScaledRotatedAndSkewedOutlinesWithinOneSixtyFourth) {
    const ScaledCase cases[] = {
        {"upright 9", 9, 1, 0, 0, 1},       {"upright 16", 16, 1, 0, 0, 1},
        {"upright 48", 48, 1, 0, 0, 1},     {"rotated 30 degrees", 13, 0.8660254, -0.5, 0.5, 0.8660254},
        {"skewed", 24, 1, 0.25, 0, 1},      {"rotated 90 degrees", 20, 0, -1, 1, 0},
        {"mirrored", 11, -1, 0, 0, 1},      {"stretched", 30, 1.5, 0, 0, 0.75},
    };
    for (const CffFontCase& font : cffFonts()) {
        ScalerFixture fixture(font);
        ASSERT_NE(fixture.scaler, nullptr);
        FreeTypeFace ft(fixture.opened->bytes, font.faceIndex);
        const double upem = unitsPerEm(fixture.opened->face);
        for (const ScaledCase& c : cases) {
            // The cast truncates toward zero, so the half added carries the sign of v. For example
            // 0.8660254 x 65536 is 56755.84 and becomes 56756.
            auto fixed = [](double v) { return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
            FT_Matrix matrix{fixed(c.xx), fixed(c.xy), fixed(c.yx), fixed(c.yy)};
            GlyphTransform transform;
            // The middle terms cross over: c takes xy and b takes yx, because here x' = a x + c y
            // and y' = b x + d y. Each entry also carries the pixels per em, so upright 16 gives a
            // = d = 16 << 16.
            transform.a = c.ppem * matrix.xx;
            transform.c = c.ppem * matrix.xy;
            transform.b = c.ppem * matrix.yx;
            transform.d = c.ppem * matrix.yy;
            // Only the two rotations have both off-diagonal terms; the skew has yx = 0 and keeps
            // the tighter tolerance.
            const bool rotated = matrix.xy != 0 && matrix.yx != 0;
            int mismatches = 0;
            for (uint32_t glyph = 0; glyph < fixture.scaler->glyphCount() && mismatches < 3; glyph += 3) {
                FontStatus status = 0;
                fixture.scaler->glyphOutline(&status, glyph, transform, fixture.path);
                ASSERT_EQ(status, 0);
                const auto ours = testing::flattenPath(fixture.path, [](int32_t v) { return int64_t{(v + 512) >> 10}; });
                // The exact transform of the unscaled outline, in 1/64 pixel.
                ASSERT_EQ(FT_Load_Glyph(ft.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
                testing::FlatOutline exact = testing::fromFreeType(ft.get()->glyph->outline, [](FT_Pos v) { return v; });
                for (size_t i = 0; i < exact.x.size(); ++i) {
                    // Font units to 1/64 pixel: with 1000 units per em at 16 pixels, 500 units
                    // become 500 x 16 x 64 / 1000 = 512, which is 8 pixels. Both coordinates are
                    // read before either is overwritten.
                    const double x = static_cast<double>(exact.x[i]) * c.ppem * 64 / upem;
                    const double y = static_cast<double>(exact.y[i]) * c.ppem * 64 / upem;
                    // Dividing by 65536 and the pixels per em recovers the matrix entry as rounded
                    // to 16.16, so both sides use the same rounded matrix.
                    exact.x[i] = std::llround(transform.a / 65536.0 / c.ppem * x + transform.c / 65536.0 / c.ppem * y);
                    exact.y[i] = std::llround(transform.b / 65536.0 / c.ppem * x + transform.d / 65536.0 / c.ppem * y);
                }
                // FreeType's own scaled and transformed outline.
                ASSERT_EQ(FT_Set_Char_Size(ft.get(), 0, c.ppem * 64, 72, 72), 0);
                FT_Set_Transform(ft.get(), &matrix, nullptr);
                ASSERT_EQ(FT_Load_Glyph(ft.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
                const auto theirs = testing::fromFreeType(ft.get()->glyph->outline, [](FT_Pos v) { return int64_t{v}; });
                // The transform stays set on the face and would otherwise also apply to the next
                // glyph's unscaled load.
                FT_Set_Transform(ft.get(), nullptr, nullptr);
                std::string difference = testing::outlineDifference(ours, exact, 1);
                if (difference.empty()) difference = testing::outlineDifference(ours, theirs, rotated ? 2 : 1);
                if (!difference.empty()) {
                    ++mismatches;
                    ADD_FAILURE() << font.path << " " << c.label << " glyph " << glyph << ": " << difference;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumio::fonts
