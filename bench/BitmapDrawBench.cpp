// BitmapData.draw of a 1024² bitmap rotated by 30 degrees and scaled by 0.8 into a 1024² bitmap
// (nearest and smoothed), against cairo drawing the same pixels under the same matrix with its
// nearest and bilinear filters.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio {
namespace {

// Side of both the picture and the canvas, in pixels.
constexpr int32_t kDrawBenchSide = 1024;

// Maps x to a*x + c*y + tx and y to b*x + d*y + ty, the order cairo_matrix_init takes.
struct DrawBenchMatrix {
    double a, b, c, d, tx, ty;
};

DrawBenchMatrix drawBenchMatrix() {
    const double turn = std::acos(-1.0) / 6;
    // Gives about 0.693, 0.4, -0.4, 0.693. The picture's corner (0, 0) lands on (420, 10) and (0,
    // 1024) on about (10, 719), while (1024, 0) and (1024, 1024) fall past the right and the
    // bottom edge, so the canvas clips two corners.
    return {0.8 * std::cos(turn), 0.8 * std::sin(turn), -0.8 * std::sin(turn), 0.8 * std::cos(turn), 420, 10};
}

// An opaque reproducible picture.
std::shared_ptr<NativeBitmapData> drawBenchPicture() {
    auto bitmap = std::make_shared<NativeBitmapData>(13, kDrawBenchSide, kDrawBenchSide, false, 0);
    uint32_t seed = 7;
    for (int32_t y = 0; y < kDrawBenchSide; ++y) {
        uint32_t* row = bitmap->row(y);
        for (int32_t x = 0; x < kDrawBenchSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits of the seed become the colour under a full alpha. The first seed
            // is 0x3D20BDBA, so the first word is 0xFF3D20BD.
            row[x] = 0xFF000000u | (seed >> 8);
        }
    }
    return bitmap;
}

void runNodeDraw(benchmark::State& state, bool smoothing) {
    std::shared_ptr<NativeBitmapData> picture = drawBenchPicture();
    // Declared before the record, so the tree is destroyed after it; the node is therefore
    // detached from the record by hand below.
    testing::TreeTestHost tree;
    CharacterRecord record;
    record.kind = CharacterKind::BitmapObject;
    record.bitmap = std::make_shared<BitmapRef>(picture, nullptr);
    record.bitmap->smoothing = smoothing;
    record.bitmap->pixelSnapping = PixelSnapping::Never;
    SObject* node = tree.node("bitmap", false);
    node->set(SObjectFlag::Visible);
    node->setCharacter(&record, static_cast<int32_t>(CharacterKind::BitmapObject));
    auto canvas = MemoryBitmapSurface::create(kDrawBenchSide, kDrawBenchSide, 1);
    const DrawBenchMatrix m = drawBenchMatrix();
    SurfaceDrawSettings settings;
    // The translation goes in as whole twentieths of a pixel, 420 * 20 = 8400 and 10 * 20 = 200,
    // while the four factors stay doubles.
    settings.matrix.form = MATRIX::kFloatForm;
    settings.matrix.setValues(static_cast<int32_t>(std::lround(m.tx * 20)), static_cast<int32_t>(std::lround(m.ty * 20)),
                              m.a, m.b, m.c, m.d);
    settings.clip = SRECT{0, kDrawBenchSide, 0, kDrawBenchSide};
    for (auto _ : state) benchmark::DoNotOptimize(drawIntoSurface(*node, *canvas, settings));
    // The record is a local of this function, so the node must not keep referring to it.
    node->setCharacter(nullptr, SObject::kNoCharacter);
    // The drawn area, to be sure the draw reached the canvas (cairo's is the same area).
    int64_t drawn = 0;
    (void)canvas->lock();
    const auto* words = reinterpret_cast<const uint32_t*>(canvas->lockedBits());
    // Counts words with any colour bit set and ignores alpha. A black picture pixel would not
    // count, on cairo's side either.
    for (int64_t i = 0; i < int64_t{kDrawBenchSide} * kDrawBenchSide; ++i) drawn += (words[i] & 0xFFFFFFu) != 0;
    canvas->unlock();
    state.counters["drawn"] = static_cast<double>(drawn);
}

void runCairoDraw(benchmark::State& state, bool smoothing) {
    std::shared_ptr<NativeBitmapData> picture = drawBenchPicture();
    std::vector<uint32_t> words(size_t{kDrawBenchSide} * kDrawBenchSide);
    // Packs the rows into memory that cairo uses in place; it must outlive the image surface,
    // which is destroyed at the end of this function.
    for (int32_t y = 0; y < kDrawBenchSide; ++y) {
        std::memcpy(&words[size_t{kDrawBenchSide} * y], picture->row(y), kDrawBenchSide * 4);
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data()),
                                                                 CAIRO_FORMAT_RGB24, kDrawBenchSide, kDrawBenchSide,
                                                                 kDrawBenchSide * 4);
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDrawBenchSide, kDrawBenchSide);
    cairo_t* cr = cairo_create(canvas);
    const DrawBenchMatrix m = drawBenchMatrix();
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    for (auto _ : state) {
        cairo_save(cr);
        // The matrix comes before the source, because cairo fixes a pattern to the user space in
        // force when it is set. Filter and extend follow, as setting the source makes a new
        // pattern with default values.
        cairo_set_matrix(cr, &matrix);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        // Padding repeats the edge pixels, so bilinear samples at the border do not mix with
        // transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, kDrawBenchSide, kDrawBenchSide);
        cairo_fill(cr);
        cairo_restore(cr);
        // Finishes pending drawing, which cairo requires before the pixels are read directly.
        cairo_surface_flush(canvas);
    }
    int64_t drawn = 0;
    const auto* shown = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(canvas));
    for (int64_t i = 0; i < int64_t{kDrawBenchSide} * kDrawBenchSide; ++i) drawn += (shown[i] & 0xFFFFFFu) != 0;
    state.counters["drawn"] = static_cast<double>(drawn);
    cairo_destroy(cr);
    cairo_surface_destroy(canvas);
    cairo_surface_destroy(image);
}

// The runs share picture and matrix; only the path and the smoothing flag differ.
void BM_DrawRotatedNearest(benchmark::State& state) { runNodeDraw(state, false); }
void BM_CairoDrawRotatedNearest(benchmark::State& state) { runCairoDraw(state, false); }
void BM_DrawRotatedSmoothed(benchmark::State& state) { runNodeDraw(state, true); }
void BM_CairoDrawRotatedBilinear(benchmark::State& state) { runCairoDraw(state, true); }

BENCHMARK(BM_DrawRotatedNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoDrawRotatedNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotatedSmoothed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoDrawRotatedBilinear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio
