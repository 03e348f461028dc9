#pragma once

#include <cstdint>

#include "text/fonts/FixedPoint.h"

namespace lumio::text {

// Quarter-turn rotation codes 0 to 3, as every walk of a composed line uses them.

[[nodiscard]] constexpr int combineRotation(int a, int b) { return (a + b) & 3; }
// The text runs vertically.
[[nodiscard]] constexpr bool isQuarterTurnOdd(int rotation) { return (rotation & 1) != 0; }
// The degrees a display object turns by for a rotation: 0, 270, 180 and 90.
[[nodiscard]] constexpr int rotationDegrees(int rotation) { return (4 - (rotation & 3)) % 4 * 90; }

// The quarter turns of a rotation in y-down coordinates, {a, b, c, d}: x' = a x + c y, y' = b x + d y
// (rotation 1 turns the line's run to point up, 3 down).
inline constexpr int kQuarterTurnsYDown[4][4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};

struct RotatedPoint {
    int32_t x, y;
};

// (x, y) turned by the rotation and moved to the origin, turned in 64 bits and held at the int32
// limits (a pen held at its lowest value turns to the highest).
[[nodiscard]] constexpr RotatedPoint rotateOffset(int32_t originX, int32_t originY, int rotation, int32_t x,
                                                  int32_t y) {
    const int64_t ox = originX, oy = originY;
    auto held = [](int64_t px, int64_t py) { return RotatedPoint{fonts::saturate(px), fonts::saturate(py)}; };
    switch (rotation & 3) {
        case 1: return held(ox - y, oy + x);
        case 2: return held(ox - x, oy - y);
        case 3: return held(ox + y, oy - x);
        default: return held(ox + x, oy + y);
    }
}

// Rewrites four edge values for a rotation in place; returns the rotation.
constexpr int rotateEdges(int rotation, int32_t& e1, int32_t& e2, int32_t& e3, int32_t& e4) {
    int32_t a = e1, b = e2, c = e3, d = e4;
    switch (rotation & 3) {
        case 1: e1 = -c, e2 = -d, e3 = b, e4 = a; break;
        case 2: e1 = -b, e2 = -a, e3 = -d, e4 = -c; break;
        case 3: e1 = d, e2 = c, e3 = -a, e4 = -b; break;
        default: break;
    }
    return rotation;
}

}  // namespace lumio::text
