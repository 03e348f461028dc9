// Reading and transforming a shape of 100,000 straight and curved edges, beside building the same
// path with cairo from the same points under the same matrix. Goal: the reader at most as slow.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "player/movie/DataBlock.h"
#include "player/movie/shapes/ShapeParser.h"

namespace {

// Packs pseudo-random edge deltas into a bit stream of shape records and keeps the resulting edge
// ends as plain coordinates, so that two benchmarks can walk one outline. One parses the bytes
// through ShapeParser under a matrix; the other feeds the coordinates to cairo under an equal
// matrix. The input is built once, outside the timed loops. Its bytes, points and curve flags must
// describe the same edges in the same order, or the timings stop being comparable.
constexpr int kShapeBenchEdges = 100000;

struct ShapeBenchInput {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> points;  // x, y per edge end (curves: control then anchor)
    std::vector<bool> curved;
};

// No styles, index widths 0; a move to (0, 0); then alternating straight and curved edges of 12-bit
// deltas; the end record.
ShapeBenchInput makeShapeBenchInput() {
    ShapeBenchInput input;
    uint64_t acc = 0;
    int used = 0;
    // Appends the low n bits of v, highest first. A byte is stored only once eight bits have
    // gathered, so the last one needs padding.
    auto bits = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            acc = acc << 1 | ((v >> i) & 1);
            if (++used == 8) {
                input.bytes.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                used = 0;
            }
        }
    };
    bits(0, 8);  // both index widths 0
    // The six bits 000001 are a style-change record with only the move flag set; the next five
    // give a width of 1 bit for its two zero deltas.
    bits(0x01, 6);  // style change: move
    bits(1, 5);
    bits(0, 1);
    bits(0, 1);
    int32_t x = 0;
    int32_t y = 0;
    for (int i = 0; i < kShapeBenchEdges; ++i) {
        // Both deltas stay within -1000..999, inside the -2048..2047 that 12 signed bits hold.
        const int32_t dx = (i * 37) % 2000 - 1000;
        const int32_t dy = (i * 53) % 2000 - 1000;
        bits(1, 1);
        if (i % 2 == 0) {
            bits(1, 1);
            // The width field stores the bit count less two, so 10 means 12-bit deltas.
            bits(10, 4);
            bits(1, 1);
            bits(static_cast<uint32_t>(dx) & 0xFFF, 12);
            bits(static_cast<uint32_t>(dy) & 0xFFF, 12);
            x += dx;
            y += dy;
            input.points.insert(input.points.end(), {x, y});
            input.curved.push_back(false);
        } else {
            bits(0, 1);
            bits(10, 4);
            for (int k = 0; k < 2; ++k) {
                // Halving truncates towards zero, and x and y advance by the same halves that are
                // written. For i = 1, dx = -963 gives -481 twice, so x moves by -962 in both the
                // stream and the points.
                bits(static_cast<uint32_t>(dx / 2) & 0xFFF, 12);
                bits(static_cast<uint32_t>(dy / 2) & 0xFFF, 12);
                x += dx / 2;
                y += dy / 2;
                input.points.insert(input.points.end(), {x, y});
            }
            input.curved.push_back(true);
        }
    }
    bits(0, 6);
    // Without the padding the end of the last record would never be stored. Here 3 bits are
    // pending, so 5 zeros follow.
    if (used > 0) bits(0, 8 - used);
    return input;
}

const ShapeBenchInput& shapeBenchInput() {
    static const ShapeBenchInput input = makeShapeBenchInput();
    return input;
}

// 16.16 values equal to the doubles given to cairo below: 0x18000 is 1.5, 0x2000 is 0.125 and
// 0x14000 is 1.25. Change both matrices together.
lumio::MATRIX shapeBenchMatrix() {
    lumio::MATRIX m;
    m.fixed.a = 0x18000;
    m.fixed.b = 0x2000;
    m.fixed.c = -0x2000;
    m.fixed.d = 0x14000;
    m.tx = 500;
    m.ty = 700;
    return m;
}

void BM_ShapeRecordsReadAndTransform(benchmark::State& state) {
    const ShapeBenchInput& input = shapeBenchInput();
    lumio::DataBlock* block = lumio::DataBlock::create(input.bytes.data(), static_cast<int32_t>(input.bytes.size()));
    for (auto _ : state) {
        lumio::ShapeParser parser(nullptr, block, 0, static_cast<int32_t>(input.bytes.size()), shapeBenchMatrix());
        parser.readIndexWidths();
        lumio::SCurve curve;
        int64_t sum = 0;
        while (parser.readEdge(curve) != lumio::ShapeParser::kEndRecord && !parser.failed()) sum += curve.anchor2.x;
        benchmark::DoNotOptimize(sum);
    }
    block->release();
}
BENCHMARK(BM_ShapeRecordsReadAndTransform)->Iterations(1);

void BM_CairoPathFromTheSamePoints(benchmark::State& state) {
    const ShapeBenchInput& input = shapeBenchInput();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, 1.5, 0.125, -0.125, 1.25, 500, 700);
    for (auto _ : state) {
        cairo_new_path(cr);
        cairo_set_matrix(cr, &matrix);
        cairo_move_to(cr, 0, 0);
        size_t at = 0;
        for (const bool curved : input.curved) {
            if (curved) {
                // The quadratic edge as cairo's cubic: controls two thirds of the way to the control point.
                double x0 = 0;
                double y0 = 0;
                // The curve starts where the previous edge ended. cairo returns that point in user
                // space, the space of input.points, so the two can be mixed.
                cairo_get_current_point(cr, &x0, &y0);
                const double qx = input.points[at];
                const double qy = input.points[at + 1];
                const double x1 = input.points[at + 2];
                const double y1 = input.points[at + 3];
                cairo_curve_to(cr, x0 + 2.0 / 3.0 * (qx - x0), y0 + 2.0 / 3.0 * (qy - y0), x1 + 2.0 / 3.0 * (qx - x1),
                               y1 + 2.0 / 3.0 * (qy - y1), x1, y1);
                at += 4;
            } else {
                cairo_line_to(cr, input.points[at], input.points[at + 1]);
                at += 2;
            }
        }
        cairo_path_t* path = cairo_copy_path(cr);
        benchmark::DoNotOptimize(path->num_data);
        cairo_path_destroy(path);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoPathFromTheSamePoints)->Iterations(1);

}  // namespace
