/*
 * Opens fonts from a movie's character, from a font file's bytes and from one face of a
 * collection, and checks the glyph indices, outlines and cached images they give. Where Cairo is
 * built in, the painted pixels are also compared with Cairo's and the outline boxes with
 * FreeType's. The tests read fonts installed on the system, so a missing font file shows up as a
 * failed assertion on empty bytes. The glyph image cache is shared by the whole process, so what
 * one test draws is still there for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/drawing/DrawingData.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/ScaledGlyphImages.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/player/movie/MovieFixtures.h"
#include "text/classic/GlyphOutline.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"

#if defined(LUMIO_HAVE_CAIRO)
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_BBOX_H
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"
#endif

namespace lumio::testing {
namespace {

// Gives the font code plain heap memory. Each test declares it before the outlines opened with it,
// so it is destroyed after them.
class OutlineMallocAllocator final : public fonts::FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(size); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size); }
    void release(void* block) override { std::free(block); }
};

// Both sides of the Cairo and FreeType comparisons open this same path, so a difference cannot
// come from two versions of the font.
constexpr const char* kOutlineFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kOutlineCanvas = 64;
constexpr int32_t kOutlineFactor = 4;

// A file that cannot be opened gives an empty vector rather than an error, which is why callers
// assert on empty() first.
std::vector<uint8_t> outlineFontBytes() {
    std::ifstream in(kOutlineFontFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedFontOutlinesTest, TheMoviesEmbeddedFontGivesGlyphsAndMissesWhatItLacks) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "fonts.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_FONTS), 4096);
    defineCharacters(movie);
    const CharacterRecord* font = movie.dictionary().find(5);  // DefineFont4 of a DejaVu font
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->font);
    OutlineMallocAllocator allocator;
    auto outlines = EmbeddedFontOutlines::openCharacterFont(allocator, *font->font);
    ASSERT_NE(outlines, nullptr);
    EXPECT_NE(outlines->glyphIndex('A'), EmbeddedFontOutlines::kMissingGlyph);
    // U+4E00 is a Chinese character, which the DejaVu font does not cover.
    EXPECT_EQ(outlines->glyphIndex(0x4E00), EmbeddedFontOutlines::kMissingGlyph);

    // A DefineFont4 record without its font file has no outlines.
    FontData empty;
    // The flag alone is not enough: with no font bytes behind it, opening must give null.
    empty.embedded = true;
    EXPECT_EQ(EmbeddedFontOutlines::openCharacterFont(allocator, empty), nullptr);
}

// A collection's faces open by their index: each maps codes through its own character map (its
// regional forms) and keys its glyph images apart from the other faces'.
TEST(EmbeddedFontOutlinesTest, AScaledGlyphThatCoversNothingIsKeptAsNothingToDraw) {
    const std::vector<uint8_t> bytes = outlineFontBytes();
    ASSERT_FALSE(bytes.empty());
    OutlineMallocAllocator allocator;
    auto outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_NE(outlines, nullptr);
    const uint32_t space = outlines->glyphIndex(' ');
    // The space must really exist in the font, or the test would exercise a missing glyph instead
    // of one without ink.
    ASSERT_NE(space, EmbeddedFontOutlines::kMissingGlyph);
    classic::Varnel& context = classic::Varnel::instance();
    classic::GlyphCache& cache = *context.caches().bitmaps;
    platform::SpinLock lock;
    classic::GlyphRunFill fill(lock, nullptr);
    // A size no other test draws, so that the space is new to the process's cache.
    const ScaledGlyphForm form{17.25, 0, 0, -17.25};
    // The cache may already hold images from other tests, so only the growth from this count is
    // checked, not an absolute number.
    const uint32_t entries = cache.entryCount();
    EXPECT_TRUE(queueScaledGlyph(context, *outlines, form, static_cast<uint16_t>(space), 3.0, 20.0, 0xFF000000u, fill));
    // Kept as an entry that draws nothing: queued again it is found there, and still queues nothing.
    EXPECT_EQ(cache.entryCount(), entries + 1);
    // The true result means the glyph was dealt with, not that something was queued: the fill's
    // count is still 0 after both calls.
    EXPECT_TRUE(queueScaledGlyph(context, *outlines, form, static_cast<uint16_t>(space), 3.0, 20.0, 0xFF000000u, fill));
    EXPECT_EQ(cache.entryCount(), entries + 1);
    EXPECT_EQ(fill.glyphCount(), 0u);
    // A glyph with ink beside it is queued with its image.
    EXPECT_TRUE(queueScaledGlyph(context, *outlines, form, static_cast<uint16_t>(outlines->glyphIndex('A')), 3.0, 20.0,
                                 0xFF000000u, fill));
    EXPECT_EQ(fill.glyphCount(), 1u);
}

TEST(EmbeddedFontOutlinesTest, ACollectionsFaceOpensByItsIndex) {
    std::ifstream in("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    OutlineMallocAllocator allocator;
    // Faces 0 and 2: Japanese and Simplified Chinese forms; U+9AA8 differs between them.
    auto japanese = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size(), 0);
    // The last argument picks the face inside the collection; both faces are read from the same
    // bytes.
    auto chinese = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size(), 2);
    ASSERT_NE(japanese, nullptr);
    ASSERT_NE(chinese, nullptr);
    EXPECT_EQ(chinese->face().faceIndex, 2u);
    EXPECT_NE(chinese->glyphIndex(0x9AA8), japanese->glyphIndex(0x9AA8));
    EXPECT_EQ(chinese->glyphIndex('A'), japanese->glyphIndex('A'));
    // The file bytes are identical, so the hash has to depend on the face index too. With equal
    // hashes, images of one face could be taken for those of the other where glyph indices
    // coincide.
    EXPECT_NE(chinese->dataHash(), japanese->dataHash());
}

#if defined(LUMIO_HAVE_CAIRO)

TEST(EmbeddedFontOutlinesTest, SingleGlyphsPaintLikeCairosFreeTypeFace) {
    const std::vector<uint8_t> bytes = outlineFontBytes();
    ASSERT_FALSE(bytes.empty());
    OutlineMallocAllocator allocator;
    auto outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_NE(outlines, nullptr);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, kOutlineFontFile, 0, &face), 0);
    for (const char c : {'A', 'g', '&', '@'}) {
        SCOPED_TRACE(c);
        // 44 pixels to the em, the baseline at (8, 48).
        test::WhiteCanvas whiteCanvas(kOutlineCanvas, kOutlineCanvas, kOutlineFactor);
        auto& surface = whiteCanvas.surface;
        Rasterizer& rasterizer = whiteCanvas.rasterizer;
        DrawingData data;
        RColor& fill = data.pushFill();
        fill.setSolid(nullptr, 0x20, 0x30, 0x90, 0xff);
        fill.prepare(&rasterizer);
        EdgeBuilder builder(&data.edges(), 44);
        builder.setFills(&fill, nullptr, EdgeRule::NonZero);
        MATRIX matrix;
        matrix.form = MATRIX::kFloatForm;
        // An em of 44 pixels is 880 twips; dividing by kEmTwips scales the font's em to that, and
        // 4 / 20 turns twips into device units. The em thus spans 176 device units, 44 pixels of 4
        // units each.
        const double scale = 44.0 * 20 / EmbeddedFontOutlines::kEmTwips * kOutlineFactor / 20.0;
        // The translation is in device units as well, so the baseline origin (8, 48) becomes (32,
        // 192).
        matrix.setValues(8 * kOutlineFactor, 48 * kOutlineFactor, scale, 0, 0, scale);
        ASSERT_TRUE(outlines->drawGlyph(outlines->glyphIndex(static_cast<uint32_t>(c)), matrix, builder));
        rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
        rasterizer.paintAll();
        const auto ours = test::surfaceArgb(*surface);

        test::CairoCanvas canvas(kOutlineCanvas, kOutlineCanvas, 0xffffff);
        cairo_t* cr = canvas.context();
        cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(cr, fontFace);
        cairo_set_font_size(cr, 44);
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting would shift stems and advances to whole pixels, and subpixel anti-aliasing would
        // colour the edges. With both off, Cairo draws the unaltered outline in plain coverage, as
        // the rasterizer does.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        // The index comes from FreeType's own character map, so a wrong glyphIndex() result would
        // show up as a different picture.
        const cairo_glyph_t glyph{FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), 8, 48};
        cairo_set_source_rgb(cr, 0x20 / 255.0, 0x30 / 255.0, 0x90 / 255.0);
        cairo_show_glyphs(cr, &glyph, 1);
        const auto reference = canvas.pixels();
        cairo_font_options_destroy(options);
        cairo_set_font_face(cr, nullptr);
        cairo_font_face_destroy(fontFace);

        const test::ImageComparison cmp = test::compareImages(ours, reference, kOutlineCanvas, kOutlineCanvas);
        // The edge difference is only printed, since two rasterisers may round partial coverage
        // differently; inside the glyph the colours must agree to 2 levels.
        EXPECT_GE(cmp.psnr, 35) << "interior " << cmp.maxInteriorDiff << " edge " << cmp.maxEdgeDiff;
        EXPECT_LE(cmp.maxInteriorDiff, 2);
    }
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// What the anti-aliased renderer reads of a glyph (a 1024-unit em, y up, contours closed) against
// FreeType's unscaled outline of the same font file: the same contours, and the control box of a
// quadratic font, or for a cubic one the exact box contained in ours, which holds the quadratic
// controls made of the cubic ones.
TEST(EmbeddedFontOutlinesTest, GlyphOutlinesForTheAntiAliasedRendererMatchFreeTypes) {
    struct Font {
        const char* file;
        bool cubic;
    };
    OutlineMallocAllocator allocator;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    uint32_t hashes[2] = {};
    int f = 0;
    for (const Font& font :
         {Font{kOutlineFontFile, false}, Font{"/usr/share/fonts/opentype/freefont/FreeSans.otf", true}}) {
        SCOPED_TRACE(font.file);
        std::ifstream in(font.file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        auto outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
        ASSERT_NE(outlines, nullptr);
        // There is one slot for each font in the list above, so a third font needs a larger array.
        hashes[f++] = outlines->dataHash();
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, font.file, 0, &face), 0);
        // Converts font units to the 1024-unit em of our outlines: 0.5 for a font of 2048 units to
        // the em, 1.024 for one of 1000.
        const float unit = 1024.0f / static_cast<float>(face->units_per_EM);
        for (const char c : {'A', 'g', '&', '@', 'O'}) {
            SCOPED_TRACE(c);
            const uint16_t glyph = outlines->glyphIndex(static_cast<uint32_t>(c));
            classic::GlyphOutline ours;
            ASSERT_TRUE(outlines->glyphOutline(glyph, ours));
            // Loading without scaling keeps the points in font units, free of hinting and of any
            // pixel size.
            ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
            const FT_Outline& theirs = face->glyph->outline;
            EXPECT_EQ(ours.contourCount, theirs.n_contours);
            EXPECT_EQ(ours.points.front().command, classic::OutlineCommand::MoveTo);
            FT_BBox box;
            if (font.cubic) {
                // The exact extent of the curves is used here, because turning cubics into
                // quadratics replaces the control points and the two control boxes need not agree.
                FT_Outline_Get_BBox(&face->glyph->outline, &box);
            } else {
                FT_Outline_Get_CBox(&face->glyph->outline, &box);
            }
            // How far our box may reach outward. Half a unit allows for rounding; the 24 units for
            // cubic fonts leave room for quadratic control points lying outside the curve.
            const float slack = font.cubic ? 24.0f : 0.5f;
            // Each side is held between two bounds, at most half a unit inside FreeType's box and
            // at most the slack outside it. For a cubic font of 1000 units with xMin 100, the edge
            // lies at 102.4, so ours must be between 78.4 and 102.9.
            EXPECT_LE(ours.xmin, box.xMin * unit + 0.5f);
            EXPECT_GE(ours.xmin, box.xMin * unit - slack);
            EXPECT_LE(ours.ymin, box.yMin * unit + 0.5f);
            EXPECT_GE(ours.ymin, box.yMin * unit - slack);
            EXPECT_GE(ours.xmax, box.xMax * unit - 0.5f);
            EXPECT_LE(ours.xmax, box.xMax * unit + slack);
            EXPECT_GE(ours.ymax, box.yMax * unit - 0.5f);
            EXPECT_LE(ours.ymax, box.yMax * unit + slack);
        }
        FT_Done_Face(face);
    }
    EXPECT_NE(hashes[0], hashes[1]);
    FT_Done_FreeType(library);
}

#endif

}  // namespace
}  // namespace lumio::testing
