#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/text/classic/FreeTypeOutline.h"
#include "text/classic/DistanceFieldRasterizer.h"

namespace lumio::classic {
namespace {

// A 100-unit square from (0, 0), counter-clockwise, as one contour of lines.
GlyphOutline squareOutline() {
    GlyphOutline outline;
    outline.xmax = outline.ymax = 100;
    outline.contourCount = 1;
    outline.points = {{OutlineCommand::MoveTo, 0, 0},   {OutlineCommand::LineTo, 100, 0},
                      {OutlineCommand::LineTo, 100, 100}, {OutlineCommand::LineTo, 0, 100},
                      {OutlineCommand::LineTo, 0, 0}};
    return outline;
}

struct Drawn {
    GlyphPlacement placement;
    GlyphBitmapRef bitmap;
};

Drawn draw(const GlyphOutline& outline, GlyphPlacementInput input) {
    Drawn drawn;
    const auto normalized = normalizeOutline(outline);
    drawn.placement = placeGlyph(normalized->header, input, true);
    drawn.bitmap = GlyphBitmap::create(static_cast<uint16_t>(drawn.placement.box.width),
                                       static_cast<uint16_t>(drawn.placement.box.height));
    rasterizeGlyph(normalized.get(), drawn.placement.params, *drawn.bitmap);
    return drawn;
}

GlyphPlacementInput squareInput(float pixelSize, float outside, float inside) {
    GlyphPlacementInput input;
    // The 100-unit square's em is 1024 units: at 1024 / 100 x 14 pixels it is 14 pixels wide.
    input.pixelSize = pixelSize;
    input.outsideCutoff = outside;
    input.insideCutoff = inside;
    return input;
}

TEST(DistanceFieldRasterizer, RampsCoverageAcrossTheEdges) {
    // At 204.8 pixels the square's normalised box is 28 pixels and the square 20, with 4 pixels
    // of margin; origin (0.5, 0.5) puts its edges on sample rows and columns 4 and 24.
    GlyphPlacementInput input = squareInput(204.8f, -0.56f, 0.5f);
    input.x = input.y = 0.5f;
    const Drawn drawn = draw(squareOutline(), input);
    const GlyphBitmap& bitmap = *drawn.bitmap;
    ASSERT_EQ(bitmap.width, 29);
    ASSERT_EQ(bitmap.height, 29);
    // A sample on an edge gets trunc(0.56 / 1.06 x 255); one a pixel inside is full, and one
    // deep inside, beyond the band of every edge, too.
    std::vector<uint8_t> expected(29, 0);
    std::fill(expected.begin() + 5, expected.begin() + 24, 255);
    expected[4] = expected[24] = 134;
    for (const int32_t across : {5, 14, 23}) {
        std::vector<uint8_t> row, column;
        for (int32_t k = 0; k < 29; ++k) {
            row.push_back(bitmap.at(k, across));
            column.push_back(bitmap.at(across, k));
        }
        EXPECT_EQ(row, expected) << across;
        EXPECT_EQ(column, expected) << across;
    }
}

TEST(DistanceFieldRasterizer, NothingToDrawLeavesAClearedBitmap) {
    GlyphOutline empty;
    const Drawn none = draw(empty, squareInput(20, -0.56f, 0.5f));
    EXPECT_TRUE(std::all_of(none.bitmap->pixels.get(), none.bitmap->pixels.get() + none.bitmap->byteSize(),
                            [](uint8_t v) { return v == 0; }));
    // A block that is not a normalised outline, and zero cutoffs, draw nothing over old bytes.
    const auto normalized = normalizeOutline(squareOutline());
    const GlyphPlacement placement = placeGlyph(normalized->header, squareInput(20, -0.56f, 0.5f), true);
    GlyphBitmapRef bitmap = GlyphBitmap::create(static_cast<uint16_t>(placement.box.width),
                                      static_cast<uint16_t>(placement.box.height));
    auto notNormalized = normalizeOutline(squareOutline());
    notNormalized->header.magic = 0;
    GlyphRenderParams noBand = placement.params;
    noBand.outsideCutoff = noBand.insideCutoff = 0;
    for (const auto& [outline, params] : {std::pair{notNormalized.get(), placement.params},
                                          std::pair{normalized.get(), noBand}}) {
        std::fill_n(bitmap->pixels.get(), bitmap->byteSize(), uint8_t{7});
        rasterizeGlyph(outline, params, *bitmap);
        EXPECT_TRUE(std::all_of(bitmap->pixels.get(), bitmap->pixels.get() + bitmap->byteSize(),
                                [](uint8_t v) { return v == 0; }));
    }
    // A box whose distance grid would not fit 32 bits of bytes is refused like a failed
    // allocation.
    EXPECT_EQ(GlyphBitmap::create(0xFFFF, 0xFFFF), nullptr);
}

TEST(DistanceFieldRasterizer, CurveWithItsControlOnTheChordIsALine) {
    GlyphOutline curved = squareOutline();
    curved.points[2] = {OutlineCommand::QuadTo, 100, 100, 100, 50};
    const Drawn line = draw(squareOutline(), squareInput(30, -0.6f, 0.6f));
    const Drawn curve = draw(curved, squareInput(30, -0.6f, 0.6f));
    EXPECT_TRUE(std::equal(line.bitmap->pixels.get(), line.bitmap->pixels.get() + line.bitmap->byteSize(),
                           curve.bitmap->pixels.get()));
}

// DejaVu Sans outlines in a 1024-unit em, as FreeType reads them unscaled, against FreeType's own
// renderers on the same outline at the same place.
class DejaVuOracle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        if (FT_New_Face(library_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face_) != 0) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
    }
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    GlyphOutline outlineOf(char32_t character) {
        EXPECT_EQ(FT_Load_Char(face_, character, FT_LOAD_NO_SCALE), 0);
        return glyphOutlineFromFreeType(face_->glyph->outline, face_->units_per_EM);
    }

    // FreeType's rendering of the character at `pixelSize` with its origin at device (x, y), y up.
    const FT_Bitmap& render(char32_t character, float pixelSize, float x, float y, FT_Render_Mode mode) {
        EXPECT_EQ(FT_Load_Char(face_, character, FT_LOAD_NO_SCALE), 0);
        const FT_Fixed scale = static_cast<FT_Fixed>(std::lround(pixelSize * 64 * 65536 / face_->units_per_EM));
        FT_Matrix matrix{scale, 0, 0, scale};
        FT_Outline_Transform(&face_->glyph->outline, &matrix);
        FT_Outline_Translate(&face_->glyph->outline, std::lround(x * 64), std::lround(y * 64));
        EXPECT_EQ(FT_Render_Glyph(face_->glyph, mode), 0);
        return face_->glyph->bitmap;
    }

    // FreeType's byte under our sample (i, j), or `outside` when its bitmap does not reach there.
    uint8_t theirs(const FT_Bitmap& bitmap, const GlyphBox& box, int32_t i, int32_t j, uint8_t outside) {
        const int32_t column = box.left + i - face_->glyph->bitmap_left;
        const int32_t row = face_->glyph->bitmap_top - 1 - box.top - j;
        if (column < 0 || row < 0 || column >= int32_t(bitmap.width) || row >= int32_t(bitmap.rows)) return outside;
        return bitmap.buffer[row * bitmap.pitch + column];
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct OracleDifference {
    double mean = 0;
    int worst = 0;
    double overTolerance = 0;  // share of samples off by more than the tolerance
};

constexpr char32_t kOracleCharacters[] = {U'a', U'g', U'O', U'S', U'@', U'k'};
constexpr float kOracleSizes[] = {12, 24, 48};

TEST_F(DejaVuOracle, HalfPixelCutoffsFollowTheAreaCoverage) {
    // With cutoffs of half a pixel either side the ramp is the coverage of a straight edge through
    // the pixel; the two part at corners and in thin joins: on average within 4 levels, and by
    // more than 48 in under 1.5% of the samples.
    for (const float size : kOracleSizes) {
        for (const char32_t character : kOracleCharacters) {
            GlyphPlacementInput input;
            input.x = 3.3f;
            input.y = 5.7f;
            input.pixelSize = size;
            input.outsideCutoff = -0.5f;
            input.insideCutoff = 0.5f;
            const Drawn drawn = draw(outlineOf(character), input);
            const FT_Bitmap& smooth = render(character, size, input.x, input.y, FT_RENDER_MODE_NORMAL);
            OracleDifference difference;
            const GlyphBitmap& ours = *drawn.bitmap;
            for (int32_t j = 0; j < ours.height; ++j) {
                for (int32_t i = 0; i < ours.width; ++i) {
                    const int d = std::abs(int(ours.at(i, j)) - int(theirs(smooth, drawn.placement.box, i, j, 0)));
                    difference.mean += d;
                    difference.worst = std::max(difference.worst, d);
                    difference.overTolerance += d > 48;
                }
            }
            difference.mean /= ours.byteSize();
            difference.overTolerance /= ours.byteSize();
            EXPECT_LT(difference.mean, 4.0) << char(character) << " at " << size;
            EXPECT_LT(difference.overTolerance, 0.015) << char(character) << " at " << size;
        }
    }
}

TEST_F(DejaVuOracle, DistanceFieldFollowsTheSignedDistanceRenderer) {
    // FreeType's distance field (spread 2 pixels, 128 on the outline, 1/64 pixel a step) mapped
    // through the same cutoffs: within 32 levels everywhere and 3 on average (a step of the
    // field is 4 levels of the 1.06-pixel ramp).
    FT_Int spread = 2;
    ASSERT_EQ(FT_Property_Set(library_, "sdf", "spread", &spread), 0);
    const float outside = -0.56f, inside = 0.5f;
    for (const float size : kOracleSizes) {
        for (const char32_t character : kOracleCharacters) {
            GlyphPlacementInput input;
            input.x = 3.3f;
            input.y = 5.7f;
            input.pixelSize = size;
            input.outsideCutoff = outside;
            input.insideCutoff = inside;
            const Drawn drawn = draw(outlineOf(character), input);
            const FT_Bitmap& field = render(character, size, input.x, input.y, FT_RENDER_MODE_SDF);
            OracleDifference difference;
            const GlyphBitmap& ours = *drawn.bitmap;
            for (int32_t j = 0; j < ours.height; ++j) {
                for (int32_t i = 0; i < ours.width; ++i) {
                    const float distance = (theirs(field, drawn.placement.box, i, j, 0) - 128.0f) / 128 * spread;
                    const float ramp = std::clamp((distance - outside) / (inside - outside), 0.0f, 1.0f);
                    const int d = std::abs(int(ours.at(i, j)) - int(ramp * 255));
                    difference.mean += d;
                    difference.worst = std::max(difference.worst, d);
                }
            }
            difference.mean /= ours.byteSize();
            EXPECT_LT(difference.mean, 3.0) << char(character) << " at " << size;
            EXPECT_LE(difference.worst, 32) << char(character) << " at " << size;
        }
    }
}

}  // namespace
}  // namespace lumio::classic
