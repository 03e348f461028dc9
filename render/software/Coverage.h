#pragma once

#include <cstddef>
#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio {

class RColor;

// The coverage of one stretch of subpixel columns over the subpixel rows of a pixel row: for each
// recorded row, the visible fills from the top down. Allocated with room for `factor` rows of
// kMaxFillsPerRow fills after the header.
struct RRun {
    static constexpr int32_t kMaxFillsPerRow = 24;

    RRun* next;
    int32_t x0, x1;  // subpixel columns x0 <= x < x1
    int32_t rows;    // rows recorded so far
    uint8_t mixed;       // some fill is not a solid colour
    uint8_t rowsDiffer;  // the rows do not all hold the first row's fills
    uint8_t complex;     // some fill starts from the target (glyphs over the target, blend groups)
    uint8_t transparent; // some row holds a fill that does not hide what lies below
    // While `rowsDiffer` is clear only the first row is stored: the other recorded rows equal it.
    uint8_t counts[16];
    // Per recorded row, the composited colour of its stack while every fill recorded is a solid
    // colour (`mixed` clear): such a colour does not vary along the run.
    RPixel rowColors[16];

    // The header bytes before the row colours: a split copies these and the recorded rows' colours.
    [[nodiscard]] static constexpr size_t fixedHeaderBytes() { return offsetof(RRun, rowColors); }
    // The rows whose counts, colours and fills are stored.
    [[nodiscard]] int32_t storedRows() const { return rowsDiffer ? rows : (rows > 0 ? 1 : 0); }
    [[nodiscard]] static size_t bytesFor(int32_t factor) {
        return sizeof(RRun) + sizeof(RColor*) * static_cast<size_t>(factor) * kMaxFillsPerRow;
    }
    [[nodiscard]] RColor** fillsOfRow(int32_t row) {
        return reinterpret_cast<RColor**>(this + 1) + static_cast<size_t>(row) * kMaxFillsPerRow;
    }
};

}  // namespace lumio
