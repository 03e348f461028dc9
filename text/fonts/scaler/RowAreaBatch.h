#pragma once

#include <algorithm>
#include <cstdint>

namespace lumio::fonts {

// The columns of a bitmap row whose cells an edge may have written, [first, end): left of first the
// cells are zero, right of end too, so the row's running sum is zero before first and constant after.
struct RowSpan {
    int32_t first = 0;
    int32_t end = 0;
};

// The rows edges cross, gathered so that their areas are worked out four at a time: each row
// holds where the edge enters and leaves it (x and xNext, in pixels from the bitmap's left), its
// signed height d and the index of its first cell. A flush adds every gathered row's area to its
// cells in the order the rows came, so each cell sums the same amounts in the same order as
// row-by-row work would, and the images do not change; the lanes carry out the same operations in
// the same order as one row's code.
class RowAreaBatch {
public:
    static constexpr int32_t kCapacity = 64;  // a multiple of the four lanes

    // spans holds one span a row, widened to every row's cells an edge writes; width is the row's
    // pixel count, which the spans are clamped to.
    RowAreaBatch(float* cells, RowSpan* spans, int32_t width) : cells_(cells), spans_(spans), width_(width) {}
    RowAreaBatch(const RowAreaBatch&) = delete;
    RowAreaBatch& operator=(const RowAreaBatch&) = delete;

    // Gathers the rows an edge from (x0, y0) down to y1 crosses, firstRow to endRow - 1, each row
    // starting `stride` cells after the last; direction is 1 or -1. The edge's x moves by its slope
    // (x per y) times the height it covers in each row.
    void addEdge(float x0, float y0, float y1, float slope, float direction, int32_t firstRow, int32_t endRow,
                 int32_t stride) {
        float x = x0;
        // The count in a local: stores to the row starts could otherwise change it.
        int32_t count = count_;
        for (int32_t row = firstRow; row < endRow; ++row) {
            const float top = std::max(static_cast<float>(row), y0);
            const float bottom = std::min(static_cast<float>(row + 1), y1);
            const float height = bottom - top;
            const float xNext = x + slope * height;
            x_[count] = x;
            xNext_[count] = xNext;
            d_[count] = height * direction;
            firstCell_[count] = row * stride;
            widenSpan(spans_[row], x, xNext);
            x = xNext;
            if (++count == kCapacity) {
                count_ = count;
                flush();
                count = 0;
            }
        }
        count_ = count;
    }
    // Adds the gathered rows' areas to the cells.
    void flush();

private:
    // The cells a row from x to xNext writes (flush's): from the column of the smaller x, clamped to
    // 0, through the one two past the larger's ceiling. A value that is not a number widens the span
    // to the whole row.
    void widenSpan(RowSpan& span, float x, float xNext) const {
        const float lower = xNext < x ? xNext : x;
        const float upper = x < xNext ? xNext : x;
        const int32_t first = lower > 0.0f ? (lower < static_cast<float>(width_) ? static_cast<int32_t>(lower) : width_) : 0;
        int32_t end = width_;
        if (upper < static_cast<float>(width_)) end = upper > 0.0f ? static_cast<int32_t>(upper) + 3 : 3;
        span.first = std::min(span.first, first);
        span.end = std::max(span.end, std::min(end, width_));
    }

    float* cells_;
    RowSpan* spans_;
    int32_t width_;
    int32_t count_ = 0;
    alignas(16) float x_[kCapacity];
    alignas(16) float xNext_[kCapacity];
    alignas(16) float d_[kCapacity];
    int32_t firstCell_[kCapacity];
};

}  // namespace lumio::fonts
