#include "text/fonts/scaler/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "text/fonts/scaler/CurveFlattening.h"
#include "text/fonts/scaler/FloatLanes.h"
#include "text/fonts/scaler/RowAreaBatch.h"

namespace lumio::fonts {

namespace {

constexpr float kFixedToPixel = 1.0f / 65536.0f;

// A 16.16 coverage area as a byte: 1.0 gives 255.
uint8_t coverageByte(float area) {
    // Outlines of a damaged font can sum to a value that is not a number; such a cell is left empty.
    if (std::isnan(area)) return 0;
    const int32_t a = static_cast<int32_t>(std::min(std::fabs(area), 1.0f) * 65536.0f + 0.5f);
    return static_cast<uint8_t>((a - (a >> 8) + 128) >> 8);
}

// Four cells read from any float boundary.
struct __attribute__((packed)) UnalignedLanes {
    FloatLanes lanes;
};

// The first cell from `from` on, before end, that is not zero (end when there is none). A cell of
// negative zero is passed over too: adding it changes nothing. Runs are passed sixteen cells a test.
int32_t firstWrittenCell(const float* cells, int32_t from, int32_t end) {
    const FloatLanes zero = broadcast(0.0f);
    while (end - from >= 16) {
        const auto* block = reinterpret_cast<const UnalignedLanes*>(cells + from);
        const IntLanes written =
            (block[0].lanes != zero) | (block[1].lanes != zero) | (block[2].lanes != zero) | (block[3].lanes != zero);
        if ((written[0] | written[1] | written[2] | written[3]) != 0) break;
        from += 16;
    }
    while (from < end && cells[from] == 0.0f) ++from;
    return from;
}

}  // namespace

CoverageRasterizer::CoverageRasterizer(FontAllocator& allocator, FontStatus* statusCell) {
    status = statusCell;
    initArray(edges_, allocator, statusCell, 4 * sizeof(int32_t));
    edges_.growStep = 256;
    initArray(accumulation_, allocator, statusCell, sizeof(float));
    accumulation_.growStep = 1024;
    initArray(rowSpans_, allocator, statusCell, sizeof(RowSpan));
    rowSpans_.growStep = 256;
}

CoverageRasterizer::~CoverageRasterizer() {
    releaseArray(edges_);
    releaseArray(accumulation_);
    releaseArray(rowSpans_);
}

void CoverageRasterizer::beginRaster() {
    clearArray(edges_);
    bounds_ = emptyBounds();
    pixels_ = PixelBounds{};
    contourOpen_ = false;
    currentX_ = currentY_ = startX_ = startY_ = 0;
    signedArea = 0;
}

void CoverageRasterizer::endRaster() {
    closeContour();
    if (bounds_.xMin > bounds_.xMax || bounds_.yMin > bounds_.yMax) {
        pixels_ = PixelBounds{};
        return;
    }
    pixels_.left = bounds_.xMin >> 16;
    pixels_.top = bounds_.yMin >> 16;
    pixels_.right = static_cast<int32_t>((int64_t{bounds_.xMax} + 0xFFFF) >> 16);
    pixels_.bottom = static_cast<int32_t>((int64_t{bounds_.yMax} + 0xFFFF) >> 16);
}

uint32_t CoverageRasterizer::rasterSize() const {
    if (failed(status)) return 0;
    return static_cast<uint32_t>(pixels_.right - pixels_.left) * static_cast<uint32_t>(pixels_.bottom - pixels_.top);
}

// Adds the edges' signed areas to the rows they cross: within a row an edge covers a trapezoid
// whose area is spread over the pixels it passes (the batch works that out), and the rest of the
// row to its right receives the full height through the running sum taken when the row is written.
// A vertical edge takes the same path: its slope is 0, so it stays at its x. Four edges at a time
// are turned into pixel units, their slopes and row ranges worked out in vector lanes.
void CoverageRasterizer::accumulateEdges(RowAreaBatch& batch, int32_t stride) const {
    const auto* edges = reinterpret_cast<const int32_t*>(arrayData(edges_));
    const uint32_t count = arrayCount(edges_);
    const IntLanes originX = broadcast(pixels_.left * 65536), originY = broadcast(pixels_.top * 65536);
    const IntLanes zero = broadcast(0), rowCount = broadcast(pixels_.bottom - pixels_.top);
    const FloatLanes toPixel = broadcast(kFixedToPixel);
    for (uint32_t i = 0; i < count; i += 4) {
        // The ends of four edges, one lane each; lanes past the last edge hold a point, which
        // crosses no row.
        const uint32_t lanes = std::min(4u, count - i);
        IntLanes ends[4] = {};
        for (uint32_t lane = 0; lane < lanes; ++lane) {
            for (int field = 0; field < 4; ++field) ends[field][lane] = edges[4 * (i + lane) + field];
        }
        // Each edge runs down the rows: an upward one is turned round and counts negative.
        const IntLanes upward = ends[1] > ends[3];
        const FloatLanes x0 = __builtin_convertvector((upward ? ends[2] : ends[0]) - originX, FloatLanes) * toPixel;
        const FloatLanes y0 = __builtin_convertvector((upward ? ends[3] : ends[1]) - originY, FloatLanes) * toPixel;
        const FloatLanes x1 = __builtin_convertvector((upward ? ends[0] : ends[2]) - originX, FloatLanes) * toPixel;
        const FloatLanes y1 = __builtin_convertvector((upward ? ends[1] : ends[3]) - originY, FloatLanes) * toPixel;
        const FloatLanes direction = __builtin_convertvector(1 + 2 * upward, FloatLanes);
        // The rows from floor(y0) to ceil(y1), inside the bitmap: floor and ceiling through
        // truncation, exact for the values the edges hold (well inside the int32 range).
        const IntLanes top = __builtin_convertvector(y0, IntLanes);
        const IntLanes floorTop = top + (__builtin_convertvector(top, FloatLanes) > y0);
        const IntLanes bottom = __builtin_convertvector(y1, IntLanes);
        const IntLanes ceilBottom = bottom - (__builtin_convertvector(bottom, FloatLanes) < y1);
        const IntLanes firstRow = floorTop < zero ? zero : floorTop;
        const IntLanes endRow = rowCount < ceilBottom ? rowCount : ceilBottom;
        const FloatLanes slope = (x1 - x0) / (y1 - y0);
        for (uint32_t lane = 0; lane < lanes; ++lane) {
            batch.addEdge(x0[lane], y0[lane], y1[lane], slope[lane], direction[lane], firstRow[lane], endRow[lane], stride);
        }
    }
}

void CoverageRasterizer::renderCoverage(CoverageBitmap& bitmap) {
    if (failed(status)) return;
    const int32_t width = pixels_.right - pixels_.left;
    const int32_t height = pixels_.bottom - pixels_.top;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rowBytes = width;
    if (width <= 0 || height <= 0) return;
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
    if (!bitmap.pixels || bitmap.capacity < bytes) {
        setFontStatus(status, kRasterBitmapTooSmall);
        return;
    }
    const int32_t stride = width + 2;
    const uint64_t cells = uint64_t{static_cast<uint32_t>(stride)} * static_cast<uint32_t>(height);
    if (cells > 0x7FFFFFFF) {
        setFontStatus(status, kRasterWalkOverflow);
        return;
    }
    // Two cells past the last row: an edge in the last column of the last row adds 0 two cells on.
    const uint64_t allCells = cells + 2;
    setCount(accumulation_, static_cast<uint32_t>(allCells));
    if (failed(status)) return;
    // The cells are zero between glyphs: each row is cleared as it is read, so only cells the array
    // has just grown by need clearing here.
    float* rows = reinterpret_cast<float*>(arrayData(accumulation_));
    if (allCells > zeroedCells_) {
        std::memset(rows + zeroedCells_, 0, (allCells - zeroedCells_) * sizeof(float));
        zeroedCells_ = static_cast<uint32_t>(allCells);
    }
    setCount(rowSpans_, static_cast<uint32_t>(height));
    if (failed(status)) return;
    auto* spans = reinterpret_cast<RowSpan*>(arrayData(rowSpans_));
    std::fill(spans, spans + height, RowSpan{width, 0});
    RowAreaBatch batch(rows, spans, width);
    accumulateEdges(batch, stride);
    batch.flush();
    for (int32_t row = 0; row < height; ++row) {
        float* cellsOfRow = rows + static_cast<size_t>(row) * stride;
        uint8_t* out = bitmap.pixels + static_cast<size_t>(row) * width;
        // Only the columns the row's edges wrote are summed: left of them the running sum is zero, right
        // of them it stays what it was at their end, so a large glyph's empty box is filled, not walked.
        const int32_t first = spans[row].first;
        const int32_t end = std::max(spans[row].end, first);
        std::memset(out, 0, static_cast<size_t>(first));
        float sum = 0.0f;
        uint8_t coverage = 0;
        int32_t column = first;
        while (column < end) {
            // A run of cells no edge wrote (zero) leaves the sum, and so the coverage, as it was: inside
            // a large glyph most of a row is one such run.
            const int32_t runStart = column;
            column = firstWrittenCell(cellsOfRow, column, end);
            std::memset(out + runStart, coverage, static_cast<size_t>(column - runStart));
            if (column == end) break;
            sum += cellsOfRow[column];
            cellsOfRow[column] = 0.0f;
            coverage = sum == 0.0f ? 0 : coverageByte(sum);
            out[column++] = coverage;
        }
        std::memset(out + end, coverage, static_cast<size_t>(width - end));
        // The spare columns take area right of the last pixel.
        cellsOfRow[width] = cellsOfRow[width + 1] = 0.0f;
    }
}

void lcdFilterWide(CoverageBitmap& bitmap) {
    for (int32_t row = 0; row < bitmap.height; ++row) {
        uint8_t* p = bitmap.pixels + static_cast<size_t>(row) * bitmap.rowBytes;
        const int32_t n = bitmap.rowBytes;
        int32_t m2 = 0, m1 = 0;  // the original values left of j
        for (int32_t j = 0; j < n; ++j) {
            const int32_t here = p[j];
            const int32_t p1 = j + 1 < n ? p[j + 1] : 0, p2 = j + 2 < n ? p[j + 2] : 0;
            p[j] = static_cast<uint8_t>((m2 + 11 * m1 + 12 * here + 11 * p1 + p2 + 18) / 36);
            m2 = m1;
            m1 = here;
        }
    }
}

void lcdFilterNarrow(CoverageBitmap& bitmap) {
    for (int32_t row = 0; row < bitmap.height; ++row) {
        uint8_t* p = bitmap.pixels + static_cast<size_t>(row) * bitmap.rowBytes;
        const int32_t n = bitmap.rowBytes;
        int32_t m1 = 0;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t here = p[j];
            const int32_t p1 = j + 1 < n ? p[j + 1] : 0;
            p[j] = static_cast<uint8_t>((2 * m1 + 2 * here + 2 * p1 + 3) / 6);
            m1 = here;
        }
    }
}

void padForLcd(PixelBounds& bounds, bool narrowFilter) {
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
    const int32_t pad = narrowFilter ? 1 : 2;
    bounds.left = floorToThree(bounds.left - pad);
    bounds.right = ceilToThree(bounds.right + pad);
}

void packMonochrome(int32_t threshold, CoverageBitmap& bitmap) {
    const int32_t packedRow = (bitmap.width + 7) / 8;
    for (int32_t row = 0; row < bitmap.height; ++row) {
        const uint8_t* in = bitmap.pixels + static_cast<size_t>(row) * bitmap.rowBytes;
        uint8_t* out = bitmap.pixels + static_cast<size_t>(row) * packedRow;
        // Packing in place is safe: byte k of the output row is written after the 8 input bytes it
        // reads, and an output row never starts after its input row.
        for (int32_t k = 0; k < packedRow; ++k) {
            uint8_t bits = 0;
            for (int32_t b = 0; b < 8; ++b) {
                const int32_t column = 8 * k + b;
                if (column < bitmap.width && in[column] >= threshold) bits |= static_cast<uint8_t>(0x80 >> b);
            }
            out[k] = bits;
        }
    }
    bitmap.rowBytes = packedRow;
}

}  // namespace lumio::fonts
