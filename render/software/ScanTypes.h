#pragma once

#include <cstdint>

namespace lumio {

class RColor;

// How an active edge finds its crossing from row to row.
enum class EdgeStepping : uint8_t {
    Constant = 0,         // vertical: x never changes
    FixedLine = 1,        // 16.16 slope per row
    // Curves step by 16.16 (or float) forward differences; the crossing is taken on the chord between
    // the two stepped points around the middle of the row.
    FixedCurve = 3,
    FloatLine = 4,
    FloatCurve = 6,
};

// Which fast path an active edge allows: 0 a pixel-aligned vertical clip edge, 1 a pixel-aligned
// vertical fill edge, 2 anything else.
enum class EdgeCategory : uint8_t { AlignedClip = 0, AlignedFill = 1, General = 2 };

// An edge on the rows it currently crosses. Fixed positions are kept in 64 bits so that edges far
// outside the target cannot overflow; within range they step exactly as 32-bit 16.16 would.
struct RActiveEdge {
    // What every row reads comes first, within one cache line: the links, the crossing, the fills
    // and the stepping of lines.
    RActiveEdge* next;
    RActiveEdge* prev;
    int32_t x;
    int32_t yEnd;
    RColor* fill1;
    RColor* fill2;
    int8_t direction;
    EdgeCategory category;
    uint8_t rule;
    EdgeStepping stepping;
    int32_t xEnd;  // the column of the point the edge ends at
    float fxAcc, fyAcc, fdx, fdy, fddx, fddy;
    float fxPrev, fyPrev;
    int32_t stepsLeft;
    int64_t xAcc, yAcc;  // 16.16
    int64_t xPrev, yPrev;  // the stepped point before xAcc, yAcc
    int64_t dx, dy;      // 8.24 (lines: dx is the 16.16 slope)
    int64_t ddx, ddy;    // 8.24
};

}  // namespace lumio
