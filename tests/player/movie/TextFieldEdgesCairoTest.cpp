// A device-font text field drawn with the CPU rasteriser against cairo drawing the same font file,
// unhinted, at pen positions from FreeType's advances.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/classic/RichEdit.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/text/fonts/FontTestSupport.h"

#if defined(LUMIO_HAVE_CAIRO)
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio::testing {
namespace {

constexpr const char* kFieldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kFieldCanvasWidth = 200;
constexpr int32_t kFieldCanvasHeight = 48;
constexpr int32_t kFieldFactor = 4;
constexpr double kFieldPixels = 30;

class FieldOutlines final : public TextFieldOutlines {
public:
    FieldOutlines(EmbeddedFontOutlines* outlines, MovieFieldFonts* fonts, DeviceTextDrawing* drawing = nullptr)
        : outlines_(outlines), fonts_(fonts), drawing_(drawing) {}
    EmbeddedFontOutlines* outlinesFor(const classic::ECharFormat&) override { return outlines_; }
    const MovieFieldFont* embeddedFontFor(const classic::ECharFormat& format) override {
        return fonts_ != nullptr ? fonts_->find(format.font.face(), false, false) : nullptr;
    }
    DeviceTextDrawing* deviceTextDrawing() override { return drawing_; }
    std::optional<classic::GlyphTextSettings> advancedText(int32_t, bool) override { return advanced; }

    std::optional<classic::GlyphTextSettings> advanced;

private:
    EmbeddedFontOutlines* outlines_;
    MovieFieldFonts* fonts_;
    DeviceTextDrawing* drawing_;
};

// The field's text through cairo's FreeType face of the font file, unhinted, at pens from
// FreeType's advances on the rasteriser's sub-pixel grid, from the 2-pixel gutter, on a baseline
// the given ascent below it.
std::vector<uint32_t> cairoFieldText(FT_Face face, const std::string& text, double ascent, bool wholePixels = false) {
    test::CairoCanvas canvas(kFieldCanvasWidth, kFieldCanvasHeight, 0xffffff);
    cairo_t* cr = canvas.context();
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, kFieldPixels);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    double x = 2;
    std::vector<cairo_glyph_t> glyphs;
    for (char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        const double grid = wholePixels ? 1 : kFieldFactor;
        glyphs.push_back(cairo_glyph_t{index, std::round(x * grid) / grid, 2 + ascent});
        EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE), 0);
        const double advance = face->glyph->advance.x * kFieldPixels / face->units_per_EM;
        // Device text ends a space on a whole pixel.
        x = c == ' ' ? std::ceil(x + std::round(advance)) : x + advance;
    }
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x40 / 255.0, 0x80 / 255.0);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    std::vector<uint32_t> pixels = canvas.pixels();
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, nullptr);
    cairo_font_face_destroy(fontFace);
    return pixels;
}

// A one-line field of the text in the field colour, painted with the CPU rasteriser.
std::vector<uint32_t> paintField(classic::RichEdit& field, TextFieldOutlines& source, const std::string& text) {
    field.charFormat().size = static_cast<int32_t>(-kFieldPixels * 20);
    field.charFormat().color = 0xFF204080;
    field.setFrameRect(SRECT{0, kFieldCanvasWidth * 20, 0, kFieldCanvasHeight * 20});
    field.setText(text, false);
    test::WhiteCanvas canvas(kFieldCanvasWidth, kFieldCanvasHeight, kFieldFactor);
    DrawingData data;
    TextContentRequest request;
    request.matrix.form = MATRIX::kFloatForm;
    request.matrix.setValues(0, 0, kFieldFactor / 20.0, 0, 0, kFieldFactor / 20.0);
    request.rasterizer = &canvas.rasterizer;
    request.factor = kFieldFactor;
    EXPECT_TRUE(buildTextFieldEdges(field, source, request, data));
    canvas.rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
    canvas.rasterizer.paintAll();
    return test::surfaceArgb(*canvas.surface);
}

struct FreeTypeFace {
    FreeTypeFace() {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, kFieldFontFile, 0, &face), 0);
    }
    ~FreeTypeFace() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST(TextFieldEdgesTest, ADeviceFontFieldPaintsLikeCairoWithTheSameFont) {
    fonts::testing::TestAllocator allocator;
    std::ifstream in(kFieldFontFile, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    fonts::FontStatus status = 0;
    text::DeviceFontProvider* provider = text::DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    text::DeviceFonts systemFonts(*provider);
    classic::DeviceTextFonts deviceFonts(systemFonts, "en");
    auto outlines = EmbeddedFontOutlines::open(allocator, bytes.data(), bytes.size());
    ASSERT_TRUE(outlines);
    // The one-pass prefix positions end where the run measures, a prefix inside a pair included.
    const std::u16string run = u"AV\U0001F600o\xD800" u"b";
    const auto* units = reinterpret_cast<const uint16_t*>(run.data());
    classic::DeviceFontRequest request;
    request.name = "Verdana";
    request.size = 13;
    request.version = 10;
    std::vector<double> advances;
    for (int32_t k = 0; k <= static_cast<int32_t>(run.size()); ++k) {
        deviceFonts.measurePrefixes(request, units, k, advances);
        EXPECT_EQ(std::floor(advances[static_cast<std::size_t>(k)]), deviceFonts.measureRun(request, units, k)) << k;
    }
    classic::RichEdit field(nullptr, &deviceFonts, 10);
    field.charFormat().setFace("Verdana", 10);
    FieldOutlines source(outlines.get(), nullptr);
    const std::vector<uint32_t> ours = paintField(field, source, "Hamburg AVo");

    FreeTypeFace ft;
    // Device fonts measure with the font's typographic ascender, rounded to a pixel.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft.face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    const double ascent = std::lround(os2->sTypoAscender * kFieldPixels / ft.face->units_per_EM);
    const std::vector<uint32_t> reference = cairoFieldText(ft.face, "Hamburg AVo", ascent);
    const test::ImageComparison c = test::compareImages(ours, reference, kFieldCanvasWidth, kFieldCanvasHeight);
    // Glyphs at whole-pixel pens match cairo's closely; those at half-pixel pens differ along their
    // stems by the rasteriser's sub-pixel placement, which bounds the whole line's figure.
    EXPECT_GE(c.psnr, 26) << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
    EXPECT_LE(c.maxInteriorDiff, 2);

    // Drawn by the host into the field's bitmap, glyphs sit on whole pixels of the same pens.
    auto rasterizer = text::DeviceGlyphRasterizer::create(*provider);
    ASSERT_TRUE(rasterizer);
    DeviceTextDrawing drawing{deviceFonts, *rasterizer};
    FieldOutlines bitmapSource(nullptr, nullptr, &drawing);
    const std::vector<uint32_t> drawn = paintField(field, bitmapSource, "Hamburg AVo");
    const std::vector<uint32_t> wholePixels = cairoFieldText(ft.face, "Hamburg AVo", ascent, true);
    const test::ImageComparison b = test::compareImages(drawn, wholePixels, kFieldCanvasWidth, kFieldCanvasHeight);
    EXPECT_GE(b.psnr, 30) << "interior " << b.maxInteriorDiff << " edge " << b.maxEdgeDiff;
    rasterizer.reset();
    provider->release();
}

TEST(TextFieldEdgesTest, AnEmbeddedFontFieldPaintsLikeCairoWithTheSameFont) {
    // The drawing fixture embeds A, T, o and V of the same font file as "Sans" in the third form.
    RecordingMovieHost host;
    ScriptPlayer movie(host, "drawing.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
    defineCharacters(movie);
    MovieFieldFonts fonts(movie);
    classic::RichEdit field(&fonts, nullptr, movie.lmvVersion());
    field.setFlag(classic::RichEdit::kEmbedFonts, true);
    field.charFormat().setFace("Sans", 10);
    FieldOutlines source(nullptr, &fonts);
    const std::vector<uint32_t> ours = paintField(field, source, "AVoT");
    EXPECT_TRUE(host.failures.empty());

    FreeTypeFace ft;
    // Embedded fonts measure with the font's recorded ascent, in twips.
    const MovieFieldFont* font = fonts.find("Sans", false, false);
    ASSERT_NE(font, nullptr);
    const double ascent = static_cast<double>(font->ascent() * static_cast<int32_t>(kFieldPixels * 20) /
                                              font->emUnits()) / 20;
    const std::vector<uint32_t> reference = cairoFieldText(ft.face, "AVoT", ascent);
    const test::ImageComparison c = test::compareImages(ours, reference, kFieldCanvasWidth, kFieldCanvasHeight);
    EXPECT_GE(c.psnr, 26) << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
    EXPECT_LE(c.maxInteriorDiff, 2);
}

TEST(TextFieldEdgesTest, AnAdvancedEmbeddedFontFieldPaintsLikeFreeTypesSmoothRenderer) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "drawing.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
    defineCharacters(movie);
    MovieFieldFonts fonts(movie);
    FreeTypeFace ft;
    const MovieFieldFont* font = fonts.find("Sans", false, false);
    ASSERT_NE(font, nullptr);
    const double ascent = static_cast<double>(font->ascent() * static_cast<int32_t>(kFieldPixels * 20) /
                                              font->emUnits()) / 20;
    // Glyph origins snap to whole pixels vertically and halves across without grid fitting; FreeType
    // draws at the same pens, its coverage through the cutoffs' ramp of one pixel about the edge.
    for (const int32_t gridFit : {classic::kGridFitNone, classic::kGridFitPixel}) {
        SCOPED_TRACE("grid fit " + std::to_string(gridFit));
        classic::RichEdit field(&fonts, nullptr, movie.lmvVersion());
        field.setFlag(classic::RichEdit::kEmbedFonts, true);
        field.charFormat().setFace("Sans", 10);
        FieldOutlines source(nullptr, &fonts);
        classic::GlyphTextSettings advanced;
        advanced.gridFit = gridFit;
        advanced.movieVersion = advanced.contentVersion = static_cast<uint16_t>(movie.lmvVersion());
        source.advanced = advanced;
        const std::vector<uint32_t> ours = paintField(field, source, "AVoT");
        EXPECT_TRUE(host.failures.empty());
        const std::vector<uint32_t> reference = cairoFieldText(ft.face, "AVoT", ascent, true);
        const test::ImageComparison c = test::compareImages(ours, reference, kFieldCanvasWidth, kFieldCanvasHeight);
        EXPECT_GE(c.psnr, 20) << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
        EXPECT_LE(c.maxInteriorDiff, 8);
        // The glyph run is drawn, not the glyph edges.
        source.advanced.reset();
        EXPECT_NE(paintField(field, source, "AVoT"), ours);
    }
}

// The ink of a painted field: how far its pixels fall below white, summed.
int64_t fieldInk(const std::vector<uint32_t>& pixels) {
    int64_t ink = 0;
    for (uint32_t p : pixels) ink += 3 * 255 - ((p >> 16) & 255) - ((p >> 8) & 255) - (p & 255);
    return ink;
}

TEST(TextFieldEdgesTest, AMoviesAntiAliasingTableWidensTheGlyphsItsCutoffsAskFor) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "drawing.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
    defineCharacters(movie);
    MovieFieldFonts fonts(movie);
    const auto paintWith = [&](const classic::CSMTableList* tables) {
        classic::RichEdit field(&fonts, nullptr, movie.lmvVersion());
        field.setFlag(classic::RichEdit::kEmbedFonts, true);
        field.charFormat().setFace("Sans", 10);
        FieldOutlines source(nullptr, &fonts);
        classic::GlyphTextSettings advanced;
        advanced.movieTables = tables;
        advanced.movieVersion = advanced.contentVersion = static_cast<uint16_t>(movie.lmvVersion());
        source.advanced = advanced;
        return fieldInk(paintField(field, source, "AVoT"));
    };
    const int64_t plain = paintWith(nullptr);
    // One row for dark text: full coverage from 0.9 pixel outside the edge, none beyond 1.5.
    classic::CSMTableList tables;
    classic::CSMEntry row;
    row.fontSize = 30;
    row.insideCutoff = -0.9f;
    row.outsideCutoff = -1.5f;
    tables.resetTable("Sans", classic::CsmStyle::Regular).rows.push_back(row);
    const int64_t bold = paintWith(&tables);
    EXPECT_GT(bold, plain * 13 / 10);
}

}  // namespace
}  // namespace lumio::testing

#endif
