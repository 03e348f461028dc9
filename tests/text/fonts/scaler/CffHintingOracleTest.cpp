#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_DRIVER_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts {
namespace {

// Hinted glyphs with stem darkening, against FreeType's CFF driver with darkening on. Stated
// tolerance: the vertical extent of at least 90% of the Latin letters lands within half a pixel of
// FreeType's (both snap alignment zones to whole pixels) and every one within 1.25 pixels (this
// hinter does not yet defer moves or snap to family zones, which shifts some overshoots by a
// pixel); the horizontal extent, only scaled and darkened, stays within one pixel.
TEST(CffHintingOracle, HintedDarkenedLettersMatchFreeTypeExtents) {
    constexpr const char* kFonts[] = {"/usr/share/fonts/opentype/freefont/FreeSans.otf",
                                      "/usr/share/fonts/opentype/freefont/FreeSerif.otf"};
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Bool noDarkening = 0;
    ASSERT_EQ(FT_Property_Set(library, "cff", "no-stem-darkening", &noDarkening), 0);
    for (const char* file : kFonts) {
        testing::TestAllocator allocator;
        auto opened = testing::openFace(allocator, testing::readFile(file));
        FontStatus status = 0;
        GlyphScaler* scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1,
                                                  kScalerHinting | kScalerStemDarkening);
        ASSERT_NE(scaler, nullptr);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, opened->bytes.data(), static_cast<FT_Long>(opened->bytes.size()), 0, &face), 0);
        GlyphPath path;
        int offRow = 0, letters = 0;
        for (int ppem : {12, 16, 24}) {
            ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)), 0);
            GlyphTransform transform;
            transform.a = transform.d = ppem << 16;
            for (char letter : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
                const uint32_t glyph = glyphForCode(&status, *opened->face, static_cast<uint32_t>(letter));
                scaler->glyphOutline(&status, glyph, transform, path);
                ASSERT_EQ(status, 0);
                ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT), 0);
                FT_BBox box;
                FT_Outline_Get_CBox(&face->glyph->outline, &box);
                // 26.6 against our 16.16.
                const int dy = std::max(std::abs((path.bounds.yMin >> 10) - static_cast<int>(box.yMin)),
                                        std::abs((path.bounds.yMax >> 10) - static_cast<int>(box.yMax)));
                const int dx = std::max(std::abs((path.bounds.xMin >> 10) - static_cast<int>(box.xMin)),
                                        std::abs((path.bounds.xMax >> 10) - static_cast<int>(box.xMax)));
                if (dy > 32) ++offRow;
                ++letters;
                EXPECT_LE(dy, 80) << file << " " << ppem << " px '" << letter << "' y off by " << dy << "/64";
                EXPECT_LE(dx, 64) << file << " " << ppem << " px '" << letter << "' x off by " << dx << "/64";
            }
        }
        EXPECT_LE(offRow * 10, letters) << file;
        allocator.release(path.data);
        GlyphScaler::destroy(scaler);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace lumio::fonts
