#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

// The contents scale of a stage window or a 3D context: x (the contents scale factor), y (the
// browser zoom factor) and their product, kept equal to x × y. All three start at 1.
struct ContentsScale {
    float x = 1.0f;
    float y = 1.0f;
    float product = 1.0f;

    // Index 0 sets x, 1 sets y; a value at or below 0, equal to the current one, or another index
    // changes nothing and answers false.
    bool set(int32_t index, float value);
    // x, y or product for 0, 1, 2; 0 for any other index.
    [[nodiscard]] float get(int32_t index) const;
    void reset() { *this = ContentsScale{}; }
    [[nodiscard]] bool isScaled() const { return x != 1.0f || y != 1.0f; }

    // Conversions between stage and device units, rounded to nearest and saturating.
    [[nodiscard]] int32_t toDevice(double v) const;
    [[nodiscard]] int32_t fromDevice(float v) const;
    [[nodiscard]] SRECT rectFromDevice(const SRECT& r) const;
};

}  // namespace lumio
