#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "render/software/RColorTable.h"

namespace lumio {

// The texture mapping of a textured triangle: U, V and W as affine functions a·x + b·y + c of the
// device pixel position; the texel position is (U / W, V / W). A repeating fill's U and V count
// whole bitmaps in 16.16 (1.0 = the bitmap's width or height); a clipped fill's count texels from
// the first texel's centre to the last one's, up to the limits.
struct ProjectedMapping {
    float ua = 0, ub = 0, uc = 0;
    float va = 0, vb = 0, vc = 0;
    float wa = 0, wb = 0, wc = 1;
    int32_t limitU = 0;
    int32_t limitV = 0;
};

// The data of a kind 6 record: a bitmap drawn through a projective mapping (textured triangles and
// 3D-transformed bitmaps).
struct ProjectedBitmapFill final : FillKindData {
    std::shared_ptr<const BitmapStore> bitmap;
    ProjectedMapping mapping;
    bool clipped = false;
    bool smooth = false;
    ColorTransform colorTransform;

    // Prepared state.
    std::shared_ptr<const BitmapStore> sampled;  // the bitmap, or a copy of it when it is the target
    bool sampleSmooth = false;
    std::unique_ptr<RColorTable> colorTable;
};

// Preparation of kind 6: false when the bitmap has no pixels.
[[nodiscard]] bool prepareProjectedBitmapFill(RColor& fill, Rasterizer& rasterizer);
void releaseProjectedBitmapFill(RColor& fill);
void installPlainProjectedPainters(RColor& fill);

}  // namespace lumio
