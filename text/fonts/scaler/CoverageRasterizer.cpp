#include "text/fonts/scaler/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "text/fonts/scaler/CurveFlattening.h"

namespace lumio::fonts {

namespace {

constexpr float kFixedToPixel = 1.0f / 65536.0f;

// floor and ceil through truncation: exact for the finite values the edge walk sees (well inside
// the int32 range), and cheaper than the library's, which also handle values beyond it.
float edgeFloor(float v) {
    const auto t = static_cast<float>(static_cast<int32_t>(v));
    return t > v ? t - 1.0f : t;
}

float edgeCeil(float v) {
    const auto t = static_cast<float>(static_cast<int32_t>(v));
    return t < v ? t + 1.0f : t;
}

// Three cell amounts and a spare lane, picked between two sets by a mask rather than a branch: the
// compiler turns a plain choice between floats into a jump.
using CellLanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

CellLanes pickLanes(bool first, CellLanes a, CellLanes b) {
    const LaneMask mask = LaneMask{} - static_cast<int32_t>(first);
    return reinterpret_cast<CellLanes>((reinterpret_cast<LaneMask>(a) & mask) | (reinterpret_cast<LaneMask>(b) & ~mask));
}

// A 16.16 coverage area as a byte: 1.0 gives 255.
uint8_t coverageByte(float area) {
    // Outlines of a damaged font can sum to a value that is not a number; such a cell is left empty.
    if (std::isnan(area)) return 0;
    const int32_t a = static_cast<int32_t>(std::min(std::fabs(area), 1.0f) * 65536.0f + 0.5f);
    return static_cast<uint8_t>((a - (a >> 8) + 128) >> 8);
}

}  // namespace

CoverageRasterizer::CoverageRasterizer(FontAllocator& allocator, FontStatus* statusCell) {
    status = statusCell;
    initArray(edges_, allocator, statusCell, 4 * sizeof(int32_t));
    edges_.growStep = 256;
    initArray(accumulation_, allocator, statusCell, sizeof(float));
    accumulation_.growStep = 1024;
}

CoverageRasterizer::~CoverageRasterizer() {
    releaseArray(edges_);
    releaseArray(accumulation_);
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

// Adds one edge's signed area to the rows it crosses: within a row the edge covers a trapezoid
// whose area is spread over the pixels it passes, and the rest of the row to its right receives
// the full height through the running sum taken when the row is written.
void CoverageRasterizer::accumulateEdge(float* rows, int32_t stride, const int32_t* edge) const {
    float x0 = static_cast<float>(edge[0] - pixels_.left * 65536) * kFixedToPixel;
    float y0 = static_cast<float>(edge[1] - pixels_.top * 65536) * kFixedToPixel;
    float x1 = static_cast<float>(edge[2] - pixels_.left * 65536) * kFixedToPixel;
    float y1 = static_cast<float>(edge[3] - pixels_.top * 65536) * kFixedToPixel;
    float direction = 1.0f;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1.0f;
    }
    const int32_t rowCount = pixels_.bottom - pixels_.top;
    const int32_t firstRow = std::max(static_cast<int32_t>(edgeFloor(y0)), 0);
    const int32_t endRow = std::min(static_cast<int32_t>(edgeCeil(y1)), rowCount);
    if (x0 == x1) {
        // A vertical edge stays in one column: the same split as below, worked out once.
        const int32_t leftIndex = static_cast<int32_t>(std::max(x0, 0.0f));
        const auto leftFloor = static_cast<float>(leftIndex);
        const float mean = 0.5f * (x0 + x0) - leftFloor;
        float* cells = rows + static_cast<size_t>(firstRow) * stride + leftIndex;
        for (int32_t row = firstRow; row < endRow; ++row, cells += stride) {
            const float top = std::max(static_cast<float>(row), y0);
            const float bottom = std::min(static_cast<float>(row + 1), y1);
            const float d = (bottom - top) * direction;
            cells[0] += d - d * mean;
            cells[1] += d * mean;
        }
        return;
    }
    const float slope = (x1 - x0) / (y1 - y0);
    float x = x0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        const float top = std::max(static_cast<float>(row), y0);
        const float bottom = std::min(static_cast<float>(row + 1), y1);
        const float height = bottom - top;
        const float xNext = x + slope * height;
        const float d = height * direction;
        float* cells = rows + static_cast<size_t>(row) * stride;
        const float left = std::max(std::min(x, xNext), 0.0f);
        const float right = std::max(x, xNext);
        // left is at least 0, where truncation is the floor; right is above -1, where the ceiling
        // follows from the truncation.
        const int32_t leftIndex = static_cast<int32_t>(left);
        const auto leftFloor = static_cast<float>(leftIndex);
        const int32_t rightWhole = static_cast<int32_t>(right);
        const float rightCeil = static_cast<float>(rightWhole) + static_cast<float>(static_cast<float>(rightWhole) < right);
        const int32_t rightIndex = static_cast<int32_t>(rightCeil);
        const float inverse = 1.0f / (right - left);
        const float leftFraction = left - leftFloor;
        const float firstArea = 0.5f * inverse * (1.0f - leftFraction) * (1.0f - leftFraction);
        const float rightFraction = right - rightCeil + 1.0f;
        const float lastArea = 0.5f * inverse * rightFraction * rightFraction;
        if (rightIndex > leftIndex + 2) {
            // Across three columns or more: a first and a last part, full steps between.
            cells[leftIndex] += d * firstArea;
            const float secondArea = inverse * (1.5f - leftFraction);
            cells[leftIndex + 1] += d * (secondArea - firstArea);
            for (int32_t column = leftIndex + 2; column < rightIndex - 1; ++column) cells[column] += d * inverse;
            const float beforeLast = secondArea + static_cast<float>(rightIndex - leftIndex - 3) * inverse;
            cells[rightIndex - 1] += d * (1.0f - beforeLast - lastArea);
            cells[rightIndex] += d * lastArea;
        } else {
            // Inside one pixel column (the ceiling of right at most leftFloor + 1) the part left of
            // the edge's mean x stays in it and the rest goes to the next; across two, a first and
            // a last part and the rest between. Which of the two no branch predicts, so both are
            // worked out and picked; the one-column case adds 0 to its third cell, which leaves
            // every sum as it was.
            const float mean = 0.5f * (x + xNext) - leftFloor;
            const CellLanes spans = {d * firstArea, d * (1.0f - firstArea - lastArea), d * lastArea, 0.0f};
            const CellLanes within = {d - d * mean, d * mean, 0.0f, 0.0f};
            const CellLanes picked = pickLanes(rightIndex <= leftIndex + 1, within, spans);
            cells[leftIndex] += picked[0];
            cells[leftIndex + 1] += picked[1];
            cells[leftIndex + 2] += picked[2];
        }
        x = xNext;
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
    const int32_t* edges = reinterpret_cast<const int32_t*>(arrayData(edges_));
    for (uint32_t i = 0; i < arrayCount(edges_); ++i) accumulateEdge(rows, stride, edges + 4 * i);
    for (int32_t row = 0; row < height; ++row) {
        float* cellsOfRow = rows + static_cast<size_t>(row) * stride;
        uint8_t* out = bitmap.pixels + static_cast<size_t>(row) * width;
        float sum = 0.0f;
        for (int32_t column = 0; column < width; ++column) {
            sum += cellsOfRow[column];
            cellsOfRow[column] = 0.0f;
            out[column] = coverageByte(sum);
        }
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
