#include "text/classic/DistanceFieldRasterizer.h"

#include "text/classic/StemHinting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace lumio::classic {

namespace {

constexpr float kFarOutside = -1000.0f;

struct FlatPoint {
    float x, y;
    bool moveTo;
};

// A working buffer freed with the glyph; empty when it cannot be allocated.
template <typename T>
std::unique_ptr<T[]> workingBuffer(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count ? count : 1]);
}

// The number of lines a quadratic curve becomes: more the farther its control point lies from
// its chord's midpoint.
uint32_t curveLineCount(FlatPoint from, float cx, float cy, float x, float y) {
    const float mx = (from.x + x) / 2, my = (from.y + y) / 2;
    const double away = std::hypot(static_cast<double>(cx - mx), static_cast<double>(cy - my));
    const double count = std::floor(std::sqrt(5 * away)) + 1;
    // Curves thrown far off the bitmap by bad data still end in a bounded number of lines.
    constexpr double kMostLines = 4096;
    return count >= 1 && count < kMostLines ? static_cast<uint32_t>(count) : count >= kMostLines ? 4096u : 1u;
}

// The outline in bitmap pixels through the transform, its stems fitted with grid-fit type 3.
// Empty when the working copy cannot be had or the hinting fails.
std::vector<OutlinePoint> placedOutline(const NormalizedOutline& outline, const GlyphRenderParams& params) {
    std::vector<OutlinePoint> placed;
    try {
        placed.resize(outline.points.size());
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::transform(outline.points.begin(), outline.points.end(), placed.begin(), [&params](OutlinePoint point) {
        const float x = point.x, y = point.y, cx = point.cx, cy = point.cy;
        point.x = params.tx + params.xx * x + params.xy * y;
        point.y = params.ty + params.yx * x + params.yy * y;
        point.cx = params.tx + params.xx * cx + params.xy * cy;
        point.cy = params.ty + params.yx * cx + params.yy * cy;
        return point;
    });
    if (params.gridFit == 3 && !hintStems(placed.data(), placed.size(), params.h)) return {};
    return placed;
}

// The placed outline with its curves flattened to lines. Null when it cannot be allocated.
std::unique_ptr<FlatPoint[]> flattenOutline(const std::vector<OutlinePoint>& placed, size_t& count) {
    // Count the lines first so that one buffer holds them.
    size_t total = 0;
    FlatPoint previous{0, 0, true};
    for (const OutlinePoint& point : placed) {
        total += point.command == OutlineCommand::QuadTo ? curveLineCount(previous, point.cx, point.cy, point.x, point.y)
                                                         : 1;
        previous = {point.x, point.y, false};
    }
    auto flat = workingBuffer<FlatPoint>(total);
    if (!flat) return nullptr;
    count = 0;
    previous = FlatPoint{0, 0, true};
    for (const OutlinePoint& point : placed) {
        const FlatPoint end{point.x, point.y, point.command == OutlineCommand::MoveTo};
        if (point.command == OutlineCommand::QuadTo) {
            const float cx = point.cx, cy = point.cy;
            const uint32_t lines = curveLineCount(previous, cx, cy, end.x, end.y);
            if (lines == 2) {
                flat[count++] = {(cx + (previous.x + end.x) / 2) / 2, (cy + (previous.y + end.y) / 2) / 2, false};
            } else {
                for (uint32_t k = 1; k < lines; ++k) {
                    const float t = static_cast<float>(k) / static_cast<float>(lines), u = 1 - t;
                    flat[count++] = {u * u * previous.x + 2 * t * u * cx + t * t * end.x,
                                     u * u * previous.y + 2 * t * u * cy + t * t * end.y, false};
                }
            }
        }
        flat[count++] = end;
        previous = end;
    }
    return flat;
}

// The distance grid: one sample per pixel, row-major from the bottom row.
struct DistanceGrid {
    float* samples;
    int32_t width, height;

    [[nodiscard]] float& at(int32_t i, int32_t j) const { return samples[size_t(j) * size_t(width) + size_t(i)]; }
    // The sample indices k with lower <= k < upper, clipped to [0, limit).
    static void indexRange(float lower, float upper, int32_t limit, int32_t& first, int32_t& end) {
        const float from = std::max(0.0f, std::ceil(lower));
        const float to = std::min(static_cast<float>(limit), std::ceil(upper));
        first = from < static_cast<float>(limit) ? static_cast<int32_t>(from) : limit;
        end = to > from ? static_cast<int32_t>(to) : first;
    }
};

// Keeps, in every sample within `band` of the segment AB (across it, and not beyond A or B along
// it), the nearest distance to the segment's line as a negative number.
void stampSegment(const DistanceGrid& grid, FlatPoint a, FlatPoint b, float band) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    const float ux = dx / length, uy = dy / length;
    // The rectangle's rows, from its corners.
    const float ny = ux * band;
    const float yLow = std::min({a.y + ny, a.y - ny, b.y + ny, b.y - ny});
    const float yHigh = std::max({a.y + ny, a.y - ny, b.y + ny, b.y - ny});
    int32_t row = 0, rowEnd = 0;
    DistanceGrid::indexRange(yLow, yHigh, grid.height, row, rowEnd);
    for (; row < rowEnd; ++row) {
        const float ry = static_cast<float>(row) - a.y;
        // Along the row, the position along AB is (x - a.x) ux + ry uy and the distance across it
        // ux ry - uy (x - a.x): each bound is an interval of x.
        float xLow = -std::numeric_limits<float>::infinity(), xHigh = std::numeric_limits<float>::infinity();
        auto bound = [&xLow, &xHigh](float slope, float offset, float low, float high) {
            // low <= offset + slope * rx <= high
            if (slope == 0) {
                if (offset < low || offset > high) xLow = std::numeric_limits<float>::infinity();
                return;
            }
            float from = (low - offset) / slope, to = (high - offset) / slope;
            if (from > to) std::swap(from, to);
            xLow = std::max(xLow, from);
            xHigh = std::min(xHigh, to);
        };
        bound(ux, ry * uy, 0, length);
        bound(-uy, ux * ry, -band, band);
        if (!(xLow <= xHigh)) continue;
        int32_t column = 0, columnEnd = 0;
        DistanceGrid::indexRange(a.x + xLow, a.x + xHigh, grid.width, column, columnEnd);
        for (; column < columnEnd; ++column) {
            const float across = ux * ry - uy * (static_cast<float>(column) - a.x);
            float& sample = grid.at(column, row);
            sample = std::max(sample, -std::abs(across));
        }
    }
}

// Rounds a join: the samples of the square around B nearer to B than they hold take -distance.
void stampJoin(const DistanceGrid& grid, FlatPoint b, float band) {
    int32_t row = 0, rowEnd = 0, column = 0, columnEnd = 0;
    DistanceGrid::indexRange(b.y - band, b.y + band, grid.height, row, rowEnd);
    DistanceGrid::indexRange(b.x - band, b.x + band, grid.width, column, columnEnd);
    for (; row < rowEnd; ++row) {
        const float ry = static_cast<float>(row) - b.y;
        for (int32_t i = column; i < columnEnd; ++i) {
            const float rx = static_cast<float>(i) - b.x;
            const float squared = rx * rx + ry * ry;
            float& sample = grid.at(i, row);
            if (sample * sample > squared) sample = -std::sqrt(squared);
        }
    }
}

// A row position that lies on a sample row is moved just below it, so that a vertex on the row is
// counted once, by the edge that continues past it, and a horizontal edge on it not at all.
float offRow(float y) { return std::abs(y - std::round(y)) < 1e-8f ? y - 0.001f : y; }

// Flips the sign of every sample inside the outline (non-zero winding along each row).
bool applyWindingSign(const DistanceGrid& grid, const FlatPoint* flat, size_t count) {
    const size_t samples = size_t(grid.width) * size_t(grid.height);
    auto counters = workingBuffer<uint8_t>(samples);
    if (!counters) return false;
    std::memset(counters.get(), 0, samples);
    for (size_t p = 1; p < count; ++p) {
        const FlatPoint point = flat[p], from = flat[p - 1];
        if (point.moveTo) continue;
        const float y0 = offRow(from.y), y1 = offRow(point.y);
        // The sample rows j with min y < j <= max y.
        const float low = std::min(y0, y1), high = std::max(y0, y1);
        if (!(high >= 0) || !(high - low > 0)) continue;
        const int32_t first = low < 0 ? 0 : static_cast<int32_t>(std::min(std::floor(low) + 1, float(grid.height)));
        const int32_t last = static_cast<int32_t>(std::min(std::floor(high), float(grid.height - 1)));
        const uint8_t step = y1 > y0 ? 1 : 0xFF;
        const float slope = (point.x - from.x) / (y1 - y0);
        float x = from.x + (static_cast<float>(first) - y0) * slope;
        for (int32_t j = first; j <= last; ++j, x += slope) {
            // The crossing counts for the samples right of it; one left of the row, for all.
            const float column = std::floor(x) + 1;
            if (!(column < static_cast<float>(grid.width))) continue;
            const int32_t index = column > 0 ? static_cast<int32_t>(column) : 0;
            uint8_t& counter = counters[size_t(j) * size_t(grid.width) + size_t(index)];
            counter = static_cast<uint8_t>(counter + step);
        }
    }
    for (int32_t j = 0; j < grid.height; ++j) {
        uint8_t winding = 0;
        for (int32_t i = 0; i < grid.width; ++i) {
            winding = static_cast<uint8_t>(winding + counters[size_t(j) * size_t(grid.width) + size_t(i)]);
            if (winding != 0) grid.at(i, j) = -grid.at(i, j);
        }
    }
    return true;
}

}  // namespace

void rasterizeGlyph(const NormalizedOutline* outline, const GlyphRenderParams& params, GlyphBitmap& bitmap) {
    const size_t samples = bitmap.byteSize();
    if (samples != 0 && bitmap.pixels) std::memset(bitmap.pixels.get(), 0, samples);
    if (!outline || outline->header.magic != kNormalizedOutlineMagic || samples == 0 || !bitmap.pixels) return;
    // A grid whose byte size does not fit 32 bits is refused like a failed allocation.
    if (samples * sizeof(float) > std::numeric_limits<uint32_t>::max()) return;
    const float band = std::max(std::abs(params.outsideCutoff), std::abs(params.insideCutoff));
    if (!(band > 0)) return;

    const std::vector<OutlinePoint> placed = placedOutline(*outline, params);
    if (placed.empty()) return;
    auto gridSamples = workingBuffer<float>(samples);
    size_t flatCount = 0;
    auto flat = flattenOutline(placed, flatCount);
    if (!gridSamples || !flat) return;
    const DistanceGrid grid{gridSamples.get(), bitmap.width, bitmap.height};
    std::fill_n(grid.samples, samples, kFarOutside);

    // The unsigned distance within the band: edges, then round joins at their ends.
    for (size_t p = 1; p < flatCount; ++p) {
        if (!flat[p].moveTo) stampSegment(grid, flat[p - 1], flat[p], band);
    }
    for (size_t p = 1; p < flatCount; ++p) {
        const bool repeats = flat[p].x == flat[p - 1].x && flat[p].y == flat[p - 1].y;
        if (!flat[p].moveTo && !repeats) stampJoin(grid, flat[p], band);
    }
    if (!applyWindingSign(grid, flat.get(), flatCount)) return;

    // Coverage ramps linearly from the outside cutoff to the inside one.
    const float o = params.outsideCutoff, i = params.insideCutoff;
    const float k = i == o ? 0.0f : 1.0f / (i - o);
    for (size_t s = 0; s < samples; ++s) {
        const float d = grid.samples[s];
        bitmap.pixels[s] = d < o ? 0 : d < i ? static_cast<uint8_t>((d * k - o * k) * 255) : 255;
    }
}

}  // namespace lumio::classic
