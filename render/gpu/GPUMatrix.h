#pragma once

#include "base/geom/MATRIX.h"

namespace lumio {

// The float 2D matrix of the GPU renderer: x' = a·x + c·y + tx, y' = b·x + d·y + ty, translation in
// twips.
struct GPUMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    friend bool operator==(const GPUMatrix&, const GPUMatrix&) = default;

    [[nodiscard]] static GPUMatrix fromMATRIX(const MATRIX& m);
    // In place; a singular matrix becomes the identity.
    void invert();
};

// The same matrix in 16.16 fixed form (float elements times 65536, truncated, saturating).
[[nodiscard]] MATRIX toFixedCopy(const MATRIX& m);

}  // namespace lumio
