// Fuzz entry for the drawing data of a movie's characters: the input is a movie file; its
// definition tags fill the dictionary, and every shape, morph shape (at three ratios) and static
// text (with the glyph tables of its fonts) is built into edges and fill records and painted by the
// rasteriser into a small surface; every font with layout tables has its glyphs placed and
// rendered anti-aliased (code table, shape records, zones and hash) and painted as a glyph run. Damaged records must end in the movie's shutdown request, never
// in a crash or a read outside the movie's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/fonts/MovieGlyphFont.h"
#include "player/movie/shapes/ShapeEdges.h"
#include "player/movie/shapes/ShapeParser.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "text/classic/GlyphRunFillSource.h"
#include "text/classic/Varnel.h"

namespace {

using namespace lumio;

class DrawingFuzzHost final : public MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return false; }
    void shutDownForRootMovie(const MovieFailure&) override {}
};

constexpr int32_t kDrawingFuzzSize = 32;
constexpr int32_t kDrawingFuzzFactor = 4;
// At most this many characters are drawn, so that one input stays quick.
constexpr int kDrawingFuzzCharacters = 64;

void defineAll(ScriptPlayer& movie) {
    LmvReader reader;
    reader.attachShared(movie.dataBlock(), movie.firstTagPosition(), movie.dataLength());
    while (reader.position() < movie.dataLength()) {
        int32_t length = 0;
        const int code = reader.readTagHeader(movie.dataLength(), &length);
        if (code < 0 || reader.failed()) break;
        const int32_t end = reader.end();
        if (!movie.dictionary().changeFromTag(static_cast<uint16_t>(code), reader)) {
            static_cast<void>(movie.dictionary().defineFromTag(static_cast<uint16_t>(code), reader));
        }
        reader.setPosition(end);
        reader.setEnd(movie.dataLength());
        if (code == static_cast<int>(TagCode::End)) break;
    }
}

MATRIX fuzzDeviceMatrix() {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(0, 0, kDrawingFuzzFactor / 20.0, 0, 0, kDrawingFuzzFactor / 20.0);
    return m;
}

// The glyphs of a font, placed anti-aliased at 12 and 40 pixels and painted as one glyph run.
void drawFontGlyphs(const CharacterRecord& record, Rasterizer& rasterizer) {
    const std::unique_ptr<MovieFieldFont> font = MovieFieldFont::open(record);
    if (!font || !record.font->metrics) return;
    MovieGlyphFont glyphs(*font);
    classic::Varnel& context = classic::Varnel::instance();
    auto run = std::make_shared<classic::GlyphRunFill>(context.glyphLock(), nullptr);
    classic::GlyphTextSettings text;
    text.movieVersion = text.contentVersion = static_cast<uint16_t>(record.movie->lmvVersion());
    for (const int32_t gridFit : {classic::kGridFitNone, classic::kGridFitPixel, classic::kGridFitSubpixel}) {
        text.gridFit = gridFit;
        const double s = kDrawingFuzzFactor / 20.0;
        classic::SVarnelRenderer renderer(context, s, 0, 0, s, 0, 0, kDrawingFuzzFactor, text);
        int placed = 0;
        for (const uint16_t code : record.font->metrics->codes) {
            if (placed++ >= kDrawingFuzzCharacters) break;
            (void)classic::placeFieldGlyph(renderer, glyphs, code, 0xFF204080, gridFit == 0 ? 240 : 800,
                                           static_cast<float>(placed * 37 % 600), 500, *run);
        }
    }
    RColor fill;
    fill.setGlyphRun(std::make_shared<classic::GlyphRunFillSource>(std::move(run)));
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    const int32_t side = kDrawingFuzzSize * kDrawingFuzzFactor;
    edges.addLine({0, 0}, {0, side}, &fill);
    edges.addLine({side, side}, {side, 0}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
}

void drawCharacter(ScriptPlayer& movie, const CharacterRecord& record, Rasterizer& rasterizer) {
    DrawingData data;
    ShapeEdgeSettings settings;
    settings.movie = &movie;
    settings.factor = kDrawingFuzzFactor;
    settings.contentVersion = movie.lmvVersion();
    if (movie.dataBlock() == nullptr || record.span.data == nullptr) return;
    const auto start = static_cast<int32_t>(record.span.data - movie.dataBlock()->data());
    const auto length = static_cast<int32_t>(record.span.length);
    switch (record.kind) {
        case CharacterKind::Shape: {
            ShapeParser parser(&movie, movie.dataBlock(), start, length, fuzzDeviceMatrix());
            parser.hasAlpha = record.tagCode == static_cast<uint16_t>(TagCode::DefineShape3) ||
                              record.tagCode == static_cast<uint16_t>(TagCode::DefineShape4);
            parser.lineStyle2 = record.tagCode == static_cast<uint16_t>(TagCode::DefineShape4);
            parser.nonZeroWinding = (record.shape.flags & 0x04) != 0;
            parser.rasterizer = &rasterizer;
            (void)buildShapeEdges(parser, settings, data);
            break;
        }
        case CharacterKind::MorphShape:
            for (const int32_t ratio : {0, 32768, 65535}) {
                (void)buildMorphEdges(movie.dataBlock(), start, length, fuzzDeviceMatrix(),
                                      [&](ShapeParser& parser) {
                                          parser.ratio = ratio;
                                          parser.rasterizer = &rasterizer;
                                      },
                                      settings, data);
            }
            break;
        case CharacterKind::StaticText: {
            TextContentRequest context;
            context.matrix = fuzzDeviceMatrix();
            context.rasterizer = &rasterizer;
            context.factor = kDrawingFuzzFactor;
            (void)buildStaticTextEdges(movie, record, context, nullptr, data);
            break;
        }
        case CharacterKind::Font:
            drawFontGlyphs(record, rasterizer);
            return;
        default:
            return;
    }
    rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
    rasterizer.paintAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DrawingFuzzHost host;
    ScriptPlayer movie(host, "fuzz.lmv");
    movie.pushData(data, static_cast<int32_t>(size));
    movie.streamDone(true);
    if (movie.dataBlock() == nullptr) return 0;
    defineAll(movie);
    auto surface = MemoryBitmapSurface::create(kDrawingFuzzSize, kDrawingFuzzSize, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, kDrawingFuzzFactor);
    int drawn = 0;
    movie.dictionary().forEach([&](const CharacterRecord& record) {
        if (drawn++ >= kDrawingFuzzCharacters) return;
        rasterizer.reset();
        drawCharacter(movie, record, rasterizer);
    });
    return 0;
}
