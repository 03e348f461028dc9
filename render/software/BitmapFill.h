#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "render/software/RColorTable.h"
#include "render/software/RasterTarget.h"

namespace lumio {

// Bitmap fill types: bit 0 clipped (else repeating), bit 1 not smoothed.
inline constexpr uint16_t kBitmapFillRepeat = 0x40;
inline constexpr uint16_t kBitmapFillClipped = 0x01;
inline constexpr uint16_t kBitmapFillNotSmoothed = 0x02;

// Sample flags of a prepared bitmap fill.
inline constexpr uint8_t kSampleSmooth = 0x01;
inline constexpr uint8_t kSamplePixelCentres = 0x02;
inline constexpr uint8_t kSampleAreaAverage = 0x04;

// Rasteriser switches for bitmaps.
inline constexpr uint32_t kBitmapFlagSmoothingAllowed = 0x01;
inline constexpr uint32_t kBitmapFlagAreaAverage = 0x04;

// Device to bitmap in 16.16: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct BitmapInverse {
    int32_t a = 0x10000, b = 0, c = 0, d = 0x10000, tx = 0, ty = 0;
};

// The inverse a producer stores for a bitmap placed by `bitmapToDevice` (pixels to device pixels).
[[nodiscard]] BitmapInverse bitmapDeviceInverse(const MATRIX& bitmapToDevice);

// The bitmap data of a kind 1 record.
struct BitmapFill final : FillKindData {
    uint16_t fillType = kBitmapFillRepeat;
    uint8_t sampleFlags = 0;
    uint8_t level = 0;
    std::shared_ptr<const BitmapStore> bitmap;
    MATRIX matrix;
    BitmapInverse inverse;  // set by the producer before preparation
    ColorTransform colorTransform;

    // Prepared state.
    std::shared_ptr<const BitmapStore> sampled;  // the level sampled
    BitmapInverse sampledInverse;
    std::unique_ptr<RColorTable> colorTable;
    int32_t offsetX = 0, offsetY = 0;
    bool runSampler = false;      // runs go through the stepping run sampler
    bool directToTarget = false;  // and the direct painter writes its samples into the target row
};

// Whether a prepared record in a stack of such records over a 32-bit target it reads composites its
// samples into the target row in place: source-over without a colour table, blend group or shader.
[[nodiscard]] bool compositesBitmapOverTarget(const RColor& record);
// Composites pixels x0..x1-1 of the current row so.
void compositeBitmapOverTarget(const RColor& record, const RasterTarget& target, int32_t x0, int32_t x1);

}  // namespace lumio
