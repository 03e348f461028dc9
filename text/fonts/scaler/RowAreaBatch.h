#pragma once

#include <cstdint>

namespace lumio::fonts {

// The rows edges cross, gathered so that their areas are worked out four at a time: each row
// holds where the edge enters and leaves it (x and xNext, in pixels from the bitmap's left) and its
// signed height d. A flush adds every gathered row's area to its cells in the order the rows came,
// so each cell sums the same amounts in the same order as row-by-row work would, and the images do
// not change; the lanes carry out the same operations in the same order as one row's code.
class RowAreaBatch {
public:
    static constexpr int32_t kCapacity = 64;  // a multiple of the four lanes

    explicit RowAreaBatch(float* cells) : cells_(cells) {}
    RowAreaBatch(const RowAreaBatch&) = delete;
    RowAreaBatch& operator=(const RowAreaBatch&) = delete;

    // firstCell: the index of the row's first cell.
    void add(float x, float xNext, float d, int32_t firstCell) {
        x_[count_] = x;
        xNext_[count_] = xNext;
        d_[count_] = d;
        firstCell_[count_] = firstCell;
        if (++count_ == kCapacity) flush();
    }
    // Adds the gathered rows' areas to the cells.
    void flush();

private:
    float* cells_;
    int32_t count_ = 0;
    alignas(16) float x_[kCapacity];
    alignas(16) float xNext_[kCapacity];
    alignas(16) float d_[kCapacity];
    int32_t firstCell_[kCapacity];
};

}  // namespace lumio::fonts
