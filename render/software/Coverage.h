#pragma once

#include <cstddef>
#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio {

class RColor;

// One stack of visible fills met on a subpixel row, from the top down. The stacks of a paint are
// kept once each: subpixel rows mostly repeat the stacks of the row above, and coverage runs refer
// to them by index, so equal stacks have equal indices.
struct RRowStack {
    static constexpr int32_t kMaxFills = 24;

    uint32_t firstFill;  // where the fills start in the list of the kept stacks' fills
    uint64_t hash;
    uint8_t count;
    uint8_t mixed;        // some fill is not a solid colour
    uint8_t transparent;  // some fill does not hide what lies below
    uint8_t complex;      // some fill starts from the target (glyphs over the target, blend groups)
    // The stack composited, when it holds solid colours only (`mixed` clear): such a colour does
    // not vary along a run.
    RPixel color;
};

// The coverage of one stretch of subpixel columns over the subpixel rows of a pixel row: for each
// recorded row, the index of its stack.
struct RRun {
    RRun* next;
    int32_t x0, x1;  // subpixel columns x0 <= x < x1
    int32_t rows;    // rows recorded so far
    // The flags of every stack recorded, combined.
    uint8_t mixed;
    uint8_t rowsDiffer;  // the rows do not all hold the first row's stack
    uint8_t complex;
    uint8_t transparent;
    // While `rowsDiffer` is clear only the first row is stored: the other recorded rows equal it.
    uint32_t stacks[16];

    // The header bytes before the row stacks: a split copies these and the recorded rows' stacks.
    [[nodiscard]] static constexpr size_t fixedHeaderBytes() { return offsetof(RRun, stacks); }
    // The rows whose stacks are stored.
    [[nodiscard]] int32_t storedRows() const { return rowsDiffer ? rows : (rows > 0 ? 1 : 0); }
};

}  // namespace lumio
