/*
 * Turns the shapes, morphs and static text of one fixture movie into edges, paints them with the
 * CPU rasteriser and compares the pixels with the same drawing made by cairo. The paint helpers
 * share a path: find the record, build its edges into a DrawingData, hand the edges and fills to
 * the rasteriser, paint, read the pixels back. The damage tests stop after the building step and
 * look at who was told of the failure. They need no cairo, so they stay outside the conditional
 * part.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/geom/Scale9Mapping.h"
#include "player/movie/DataBlock.h"
#include "player/movie/shapes/ShapeEdges.h"
#include "player/movie/shapes/ShapeParser.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/BitmapFill.h"
#include "render/software/Rasterizer.h"
#include "tests/player/movie/MovieFixtures.h"

#if defined(LUMIO_HAVE_CAIRO)
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/player/movie/CairoManifestPath.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "tests/support/ImageMagickRun.h"
#endif

namespace lumio::testing {
namespace {

// The canvas is 64 pixels a side, and each pixel is divided into 4 subpixels along each axis.
constexpr int32_t kShapeCanvas = 64;
constexpr int32_t kShapeFactor = 4;

// A pixel is 20 twips, so the factor is 4 / 20 = 0.2: 160 twips become 32 subpixels, which is
// pixel 8. scaleX squeezes the horizontal axis only.
MATRIX twipsToSubpixels(double scaleX = 1) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(0, 0, kShapeFactor / 20.0 * scaleX, 0, 0, kShapeFactor / 20.0);
    return m;
}

// The host is declared before the movie because the movie's initialiser takes it; members are
// built in this order and destroyed in reverse, so the host also outlives the movie.
struct LoadedDrawingMovie {
    RecordingMovieHost host;
    ScriptPlayer movie{host, "drawing.lmv"};
    LoadedDrawingMovie() {
        pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
        defineCharacters(movie);
    }
    // Parsers take an offset into the data block, while a record holds a pointer. The subtraction
    // is valid only for a record whose span lies in this movie's own block.
    [[nodiscard]] int32_t startOf(const CharacterRecord& record) {
        return static_cast<int32_t>(record.span.data - movie.dataBlock()->data());
    }
};

// What a shape is drawn through: the node's horizontal scale and the scale-9 mapping, if any.
struct ShapePlacement {
    double scaleX = 1;
    const Scale9Mapping* scale9 = nullptr;
};

// Paints one shape (or the morph at a ratio) of the fixture with the CPU rasteriser.
std::vector<uint32_t> paintFixtureShape(LoadedDrawingMovie& fixture, uint16_t id, int32_t ratio = 0,
                                        const ShapePlacement& placement = {}) {
    const CharacterRecord* record = fixture.movie.dictionary().find(id);
    EXPECT_NE(record, nullptr);
    test::WhiteCanvas whiteCanvas(kShapeCanvas, kShapeCanvas, kShapeFactor);
    auto& surface = whiteCanvas.surface;
    Rasterizer& rasterizer = whiteCanvas.rasterizer;
    // As a stage of high quality: bitmap fills smooth where they ask to.
    rasterizer.setBitmapFlags(kBitmapFlagSmoothingAllowed);
    DrawingData data;
    ShapeEdgeSettings settings;
    settings.movie = &fixture.movie;
    settings.factor = kShapeFactor;
    settings.contentVersion = fixture.movie.lmvVersion();
    const int32_t start = fixture.startOf(*record);
    const auto length = static_cast<int32_t>(record->span.length);
    if (record->kind == CharacterKind::MorphShape) {
        // buildMorphEdges hands its parser to this callback instead of taking a finished one, so
        // the ratio, the grid and the rasteriser have to be set here.
        const auto configure = [&](ShapeParser& parser) {
            parser.rasterizer = &rasterizer;
            parser.ratio = ratio;
            parser.scale9 = placement.scale9;
        };
        EXPECT_TRUE(buildMorphEdges(fixture.movie.dataBlock(), start, length, twipsToSubpixels(placement.scaleX), configure,
                                    settings, data));
    } else {
        ShapeParser parser(&fixture.movie, fixture.movie.dataBlock(), start, length, twipsToSubpixels(placement.scaleX));
        parser.scale9 = placement.scale9;
        // The record bytes do not say how they are packed; the tag code does. Tags 32 and 83 carry
        // colours with alpha, and 83 also uses the second line style form. These must be set
        // before buildShapeEdges starts reading, or the fields after the first colour would be
        // taken from the wrong bytes.
        parser.hasAlpha = record->tagCode == 32 || record->tagCode == 83;
        parser.lineStyle2 = record->tagCode == 83;
        // Decides whether an area covered twice stays filled. Scenes 5 and 6 draw the same two
        // squares and differ only in this rule.
        parser.nonZeroWinding = (record->shape.flags & 0x04) != 0;
        parser.rasterizer = &rasterizer;
        parser.renderScale = kShapeFactor;
        EXPECT_TRUE(buildShapeEdges(parser, settings, data));
    }
    // The pixels are read only after paintAll. data owns the lists whose heads are passed here and
    // stays in scope until then.
    rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
    rasterizer.paintAll();
    return test::surfaceArgb(*surface);
}

// The same cut is made twice to show where a failure goes. A movie without a loader reports it to
// its host once; a movie with a loader has that loader unload it and leaves the host's list empty.
TEST(ShapeEdgesTest, DamagedShapeRecordsStopOnlyTheirOwnMovie) {
    // A solid square whose records are cut off by the end of their span.
    LoadedDrawingMovie fixture;
    const CharacterRecord* record = fixture.movie.dictionary().find(1);
    ASSERT_NE(record, nullptr);
    DrawingData data;
    ShapeEdgeSettings settings;
    settings.movie = &fixture.movie;
    ShapeParser parser(&fixture.movie, fixture.movie.dataBlock(), fixture.startOf(*record),
                       static_cast<int32_t>(record->span.length) - 3, twipsToSubpixels());
    EXPECT_FALSE(buildShapeEdges(parser, settings, data));
    EXPECT_EQ(fixture.host.failures.size(), 1u);

    // The same cut in a loaded movie: its loader hears of it, the player goes on.
    RecordingMovieHost host;
    RecordingLoader loader;
    ScriptPlayer child(host, "http://example.test/drawing.lmv", &loader);
    pushInChunks(child, readFileBytes(MOVIE_DRAWING), 4096);
    defineCharacters(child);
    const CharacterRecord* childRecord = child.dictionary().find(1);
    ASSERT_NE(childRecord, nullptr);
    ShapeParser childParser(&child, child.dataBlock(), static_cast<int32_t>(childRecord->span.data - child.dataBlock()->data()),
                            static_cast<int32_t>(childRecord->span.length) - 3, twipsToSubpixels());
    // The settings are reused from the first half, so they must be pointed at the child before its
    // shape is built.
    settings.movie = &child;
    EXPECT_FALSE(buildShapeEdges(childParser, settings, data));
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(loader.unloads, 1);
}

// Paints the fixture's static text with the CPU rasteriser.
std::vector<uint32_t> paintFixtureText(LoadedDrawingMovie& fixture, uint16_t id, bool& built) {
    const CharacterRecord* record = fixture.movie.dictionary().find(id);
    EXPECT_NE(record, nullptr);
    test::WhiteCanvas whiteCanvas(kShapeCanvas, kShapeCanvas, kShapeFactor);
    auto& surface = whiteCanvas.surface;
    Rasterizer& rasterizer = whiteCanvas.rasterizer;
    DrawingData data;
    TextContentRequest context;
    context.matrix = twipsToSubpixels();
    context.rasterizer = &rasterizer;
    context.factor = kShapeFactor;
    // The result goes out through built, since the return value is the picture. Painting goes
    // ahead after a failure too, with whatever edges data holds, so a caller that expects a
    // failure ignores the pixels.
    built = record != nullptr && buildStaticTextEdges(fixture.movie, *record, context, nullptr, data);
    rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
    rasterizer.paintAll();
    return test::surfaceArgb(*surface);
}

TEST(ShapeEdgesTest, DamagedStaticTextStopsTheMovie) {
    // Character 22 declares 33-bit glyph indices.
    LoadedDrawingMovie fixture;
    // Starts as true so that the check below can pass only if the call wrote false. The test that
    // expects success starts from false for the same reason.
    bool built = true;
    (void)paintFixtureText(fixture, 22, built);
    EXPECT_FALSE(built);
    EXPECT_EQ(fixture.host.failures.size(), 1u);
}

// Passing a length of 8 leaves the offset field whole but puts its target outside the span. The
// build must refuse before it adds an edge, hence the check for an empty edge list beside the
// single failure. The callback is empty because nothing gets painted.
TEST(ShapeEdgesTest, AMorphWithABrokenEndOffsetStopsTheMovieBeforeReading) {
    LoadedDrawingMovie fixture;
    const CharacterRecord* record = fixture.movie.dictionary().find(10);
    ASSERT_NE(record, nullptr);
    // The span cut before the end edges: their offset now lies beyond the data.
    DrawingData data;
    ShapeEdgeSettings settings;
    settings.movie = &fixture.movie;
    EXPECT_FALSE(buildMorphEdges(fixture.movie.dataBlock(), fixture.startOf(*record), 8, twipsToSubpixels(),
                                 [](ShapeParser&) {}, settings, data));
    EXPECT_EQ(data.edges().size(), 0u);
    EXPECT_EQ(fixture.host.failures.size(), 1u);
}

#if defined(LUMIO_HAVE_CAIRO)


// The stops shared by the gradient scenes: opaque red, green at position 128 / 255 with alpha 128
// / 255, opaque blue. Position and alpha are written as fractions of 255 to match byte values
// exactly; 0.5 would be slightly off.
void addDrawingStops(cairo_pattern_t* pattern) {
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 128 / 255.0, 0, 1, 0, 128 / 255.0);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 0, 0, 1, 1);
}

// One row per fixture shape: its character id, the lowest accepted PSNR in decibels, and the cairo
// drawing to compare with. The lambdas capture nothing, which is what lets them convert to a plain
// function pointer.
struct ShapeScene {
    uint16_t id;
    const char* name;
    double minPsnr;
    // Draws the shape as the fixture defines it (tests/player/movie/fixtures/drawing.json).
    void (*draw)(cairo_t* cr);
};

// The corner at (30, 14) is about 63 degrees wide, so its miter is 1 / sin(31.4°), about 1.9 line
// widths long. That is well below the limit of 10, and the miter scene keeps its sharp tip. Round
// joints do not use the limit.
void strokeFixture(cairo_t* cr, double width, uint32_t rgb, cairo_line_cap_t cap, cairo_line_join_t join) {
    cairo_new_path(cr);
    cairoManifestPath(cr, "M10 50 L30 14 L54 50");
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    cairo_set_miter_limit(cr, 10);
    test::cairoColor(cr, 0xff000000u | rgb);
    cairo_stroke(cr);
}

// The fixture's bitmap (13 x 11 pixels) filling the square (4, 4)-(60, 60) from (x, y) at scale
// pixels a bitmap pixel: repeating or clipped (its edge pixels carried on), nearest or bilinear.
void fillWithFixtureBitmap(cairo_t* cr, double x, double y, double scale, cairo_extend_t extend, cairo_filter_t filter) {
    cairo_surface_t* bitmap = cairo_image_surface_create_from_png(DRAWING_BITMAP);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(bitmap);
    cairo_matrix_t m;
    // A cairo pattern matrix maps from the canvas to the pattern, so this is the inverse of the
    // placement. With x = 9 and scale 2, canvas x 9 gives 9 / 2 - 4.5 = 0 and canvas x 11 gives
    // bitmap column 1. Repeated at that scale, the bitmap recurs every 26 pixels across and 22
    // down.
    cairo_matrix_init(&m, 1 / scale, 0, 0, 1 / scale, -x / scale, -y / scale);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, extend);
    cairo_pattern_set_filter(pattern, filter);
    cairo_rectangle(cr, 4, 4, 56, 56);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern and the pattern one to the surface, so
    // these calls drop only the references taken in this function.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(bitmap);
}

// The squares with whole-pixel sides and flat colour, and the bitmap drawn with the nearest
// filter, must reach 60 dB. Curves, slanted strokes, gradients and smoothed bitmaps get lower
// limits, since two rasterisers round coverage and colour differently.
const ShapeScene kShapeScenes[] = {
    {1, "solid with a curve", 44,
     [](cairo_t* cr) {
         cairoManifestPath(cr, "M8 8 L56 12 Q40 40 20 58 Z");
         test::cairoColor(cr, 0xffc02040);
         cairo_fill(cr);
     }},
    {2, "linear gradient", 45,
     [](cairo_t* cr) {
         cairo_pattern_t* g = cairo_pattern_create_linear(8, 0, 56, 0);
         addDrawingStops(g);
         cairoManifestPath(cr, "M8 8 H56 V56 H8 Z");
         cairo_set_source(cr, g);
         cairo_fill(cr);
         cairo_pattern_destroy(g);
     }},
    {3, "radial gradient", 46,
     [](cairo_t* cr) {
         // The square reaches past the radius of 28: its corners are about 42 pixels from the
         // centre. Cairo extends gradients by padding, so everything outside the circle takes the
         // last stop, blue.
         cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 0, 32, 32, 28);
         addDrawingStops(g);
         cairoManifestPath(cr, "M2 2 H62 V62 H2 Z");
         cairo_set_source(cr, g);
         cairo_fill(cr);
         cairo_pattern_destroy(g);
     }},
    {4, "focal gradient", 40,
     [](cairo_t* cr) {
         // The focal point is a start circle of radius 0, moved 14 pixels right of the centre.
         // That is half the radius of 28, so it stays inside the outer circle.
         cairo_pattern_t* g = cairo_pattern_create_radial(32 + 14, 32, 0, 32, 32, 28);
         addDrawingStops(g);
         cairoManifestPath(cr, "M2 2 H62 V62 H2 Z");
         cairo_set_source(cr, g);
         cairo_fill(cr);
         cairo_pattern_destroy(g);
     }},
    {5, "non-zero winding", 60,
     [](cairo_t* cr) {
         // Both squares run in the same direction, so the overlap from (20, 20) to (50, 50) has
         // winding number 2. The non-zero rule fills it; the even-odd rule of the next scene
         // leaves it white.
         cairoManifestPath(cr, "M6 6 H50 V50 H6 Z M20 20 H60 V60 H20 Z");
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         test::cairoColor(cr, 0xff802080);
         cairo_fill(cr);
     }},
    {6, "even-odd winding", 60,
     [](cairo_t* cr) {
         cairoManifestPath(cr, "M6 6 H50 V50 H6 Z M20 20 H60 V60 H20 Z");
         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
         test::cairoColor(cr, 0xff802080);
         cairo_fill(cr);
     }},
    {7, "stroke with square caps and miter joints", 36,
     [](cairo_t* cr) { strokeFixture(cr, 6, 0x204080, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER); }},
    {8, "stroke with round caps and joints", 36,
     [](cairo_t* cr) { strokeFixture(cr, 6, 0x408020, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND); }},
    {9, "filled and stroked with bevel joints", 37,
     [](cairo_t* cr) {
         cairoManifestPath(cr, "M10 32 Q32 0 54 32 Q32 64 10 32 Z");
         test::cairoColor(cr, 0xfff0c020);
         // cairo_fill would clear the path; the preserving form keeps it for the stroke, which is
         // then drawn over the fill.
         cairo_fill_preserve(cr);
         cairo_set_line_width(cr, 3);
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
         cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
         test::cairoColor(cr, 0xff000000);
         cairo_stroke(cr);
     }},
    {31, "repeating bitmap, not smoothed", 60,
     [](cairo_t* cr) { fillWithFixtureBitmap(cr, 9, 7, 2, CAIRO_EXTEND_REPEAT, CAIRO_FILTER_NEAREST); }},
    {32, "clipped bitmap, smoothed", 46,
     [](cairo_t* cr) { fillWithFixtureBitmap(cr, 12, 10, 3, CAIRO_EXTEND_PAD, CAIRO_FILTER_BILINEAR); }},
    {33, "repeating bitmap, smoothed", 45,
     [](cairo_t* cr) { fillWithFixtureBitmap(cr, 12, 10, 3, CAIRO_EXTEND_REPEAT, CAIRO_FILTER_BILINEAR); }},
};

std::vector<uint32_t> cairoFixtureShape(void (*draw)(cairo_t*)) {
    test::CairoCanvas canvas(kShapeCanvas, kShapeCanvas, 0xffffff);
    // Cairo flattens curves to within this distance in pixels. Its default of 0.1 would add an
    // error of its own to the reference.
    cairo_set_tolerance(canvas.context(), 0.01);
    draw(canvas.context());
    return canvas.pixels();
}

TEST(ShapeEdgesTest, ShapeRecordsPaintLikeCairo) {
    LoadedDrawingMovie fixture;
    for (const ShapeScene& scene : kShapeScenes) {
        SCOPED_TRACE(scene.name);
        const auto ours = paintFixtureShape(fixture, scene.id);
        const auto reference = cairoFixtureShape(scene.draw);
        const test::ImageComparison c = test::compareImages(ours, reference, kShapeCanvas, kShapeCanvas);
        EXPECT_TRUE(test::psnrAtLeast(ours, reference, kShapeCanvas, kShapeCanvas, scene.minPsnr))
            << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
        // PSNR averages over the whole picture and could hide a small wrong area. This second
        // limit holds the interior to a difference of 2, while edge pixels are judged through the
        // PSNR alone.
        EXPECT_LE(c.maxInteriorDiff, 2);
    }
    EXPECT_TRUE(fixture.host.failures.empty());
}


TEST(ShapeEdgesTest, StaticTextPaintsLikeCairoWithTheSameFont) {
    LoadedDrawingMovie fixture;
    bool built = false;
    const std::vector<uint32_t> ours = paintFixtureText(fixture, 21, built);
    ASSERT_TRUE(built);
    EXPECT_TRUE(fixture.host.failures.empty());

    // The same glyphs through cairo's FreeType face of the font file the fixture's font was made
    // from, unhinted, at the text's height and pen positions.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    std::vector<uint32_t> reference;
    {
        // The inner scope makes the canvas and its context go away before FT_Done_Face, because
        // cairo's font face uses the FreeType face without owning it. The pixels are copied out to
        // reference first.
        test::CairoCanvas canvas(kShapeCanvas, kShapeCanvas, 0xffffff);
        cairo_t* cr = canvas.context();
        cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(cr, fontFace);
        cairo_set_font_size(cr, 30);
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting would move outlines onto the pixel grid and change the glyph shapes. The pen
        // positions below are given outright, so no advance widths are taken from the font.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        // cairo_show_glyphs wants glyph indices of the font, not character codes, together with
        // the pen position on the baseline in pixels.
        const auto glyph = [&](char c, double x, double y) {
            return cairo_glyph_t{FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), x, y};
        };
        const cairo_glyph_t first[] = {glyph('A', 2, 28), glyph('o', 21, 28)};
        cairo_set_source_rgb(cr, 0x20 / 255.0, 0x40 / 255.0, 0x80 / 255.0);
        cairo_show_glyphs(cr, first, 2);
        const cairo_glyph_t second[] = {glyph('T', 6, 58), glyph('V', 24, 58), glyph('o', 41, 58)};
        cairo_set_source_rgba(cr, 0xC0 / 255.0, 0x20 / 255.0, 0x20 / 255.0, 0x80 / 255.0);
        cairo_show_glyphs(cr, second, 3);
        reference = canvas.pixels();
        cairo_font_options_destroy(options);
        // Setting null puts the default face back, so the context lets go of fontFace before the
        // last line of the block drops this function's own reference.
        cairo_set_font_face(cr, nullptr);
        cairo_font_face_destroy(fontFace);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    const test::ImageComparison c = test::compareImages(ours, reference, kShapeCanvas, kShapeCanvas);
    EXPECT_TRUE(test::psnrAtLeast(ours, reference, kShapeCanvas, kShapeCanvas, 35))
        << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
    EXPECT_LE(c.maxInteriorDiff, 2);
}

// The fixture's gradient square (8, 8)-(56, 56) at half its width with content (0, 0)-(128, 64) and
// grid (8, 8)-(120, 56), in pixels: its right side lands at 8 + 48 · 3/7 (the middle band keeps 3/7
// of its width) and its gradient stretches with it, from the plain 4..28 onto 8..28.57.
TEST(ShapeEdgesTest, GradientShapesThroughAScalingGridStretchTheirFill) {
    // The content is 128 pixels wide and becomes 64. The outer bands keep their 8 pixels each, so
    // the middle 112 pixels share the remaining 48, which gives the 3/7. Heights are unchanged
    // because the node scales only across.
    LoadedDrawingMovie fixture;
    Scale9Mapping mapping;
    mapping.init(nullptr, twipsToSubpixels());
    MATRIX node;
    node.form = MATRIX::kFloatForm;
    node.setValues(0, 0, 0.5, 0, 0, 1);
    // Both rectangles are in twips, ordered left, right, top, bottom: 2400 is pixel 120 and 2560
    // is pixel 128.
    ASSERT_TRUE(mapping.compute({160, 2400, 160, 1120}, node, {0, 2560, 0, 1280}, nullptr));
    const double right = 8 + 48 * 3.0 / 7;
    test::CairoCanvas canvas(kShapeCanvas, kShapeCanvas, 0xffffff);
    cairo_t* cr = canvas.context();
    cairo_pattern_t* g = cairo_pattern_create_linear(8, 0, right, 0);
    addDrawingStops(g);
    cairo_rectangle(cr, 8, 8, right - 8, 48);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The half width is given twice, in the parser's matrix and in the node the mapping was
    // computed from; the two must match.
    const auto ours = paintFixtureShape(fixture, 2, 0, {0.5, &mapping});
    const test::ImageComparison c = test::compareImages(ours, canvas.pixels(), kShapeCanvas, kShapeCanvas);
    EXPECT_TRUE(test::psnrAtLeast(ours, canvas.pixels(), kShapeCanvas, kShapeCanvas, 40))
        << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
    EXPECT_LE(c.maxInteriorDiff, 2);
    EXPECT_TRUE(fixture.host.failures.empty());
}

TEST(ShapeEdgesTest, MorphShapesPaintLikeCairoAtSeveralRatios) {
    LoadedDrawingMovie fixture;
    for (const int32_t ratio : {0, 16384, 32768, 65535}) {
        SCOPED_TRACE(ratio);
        const auto ours = paintFixtureShape(fixture, 10, ratio);
        // The square (8,8)-(40,40) moving to the quadrilateral (24,20) (56,20) (56,56) (20,56),
        // red turning blue.
        const double t = ratio / 65536.0;
        // The full ratio would be 65536, so 65535 stops just short of the end shape. At 32768, t
        // is 0.5: the corners are (16, 14), (48, 14), (48, 48) and (14, 48), and the colour is
        // half red, half blue.
        const auto mix = [t](double a, double b) { return a + t * (b - a); };
        test::CairoCanvas canvas(kShapeCanvas, kShapeCanvas, 0xffffff);
        cairo_t* cr = canvas.context();
        cairo_move_to(cr, mix(8, 24), mix(8, 20));
        cairo_line_to(cr, mix(40, 56), mix(8, 20));
        cairo_line_to(cr, mix(40, 56), mix(40, 56));
        cairo_line_to(cr, mix(8, 20), mix(40, 56));
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, mix(1, 0), 0, mix(0, 1));
        cairo_fill(cr);
        const test::ImageComparison c = test::compareImages(ours, canvas.pixels(), kShapeCanvas, kShapeCanvas);
        EXPECT_TRUE(test::psnrAtLeast(ours, canvas.pixels(), kShapeCanvas, kShapeCanvas, 38))
            << "interior " << c.maxInteriorDiff << " edge " << c.maxEdgeDiff;
        EXPECT_LE(c.maxInteriorDiff, 2);
    }
    EXPECT_TRUE(fixture.host.failures.empty());
}

#endif

}  // namespace
}  // namespace lumio::testing
