#pragma once

#include <memory>

namespace lumio {

class RColor;
class Rasterizer;
struct BitmapStore;

// The pixels a bitmap fill samples in this pass: the bitmap itself or, when its pixels are the
// rasteriser's target (a bitmap drawn into itself), a copy taken before painting starts, so every
// pixel painted is read from the bitmap as it was.
[[nodiscard]] std::shared_ptr<const BitmapStore> bitmapApartFromTarget(std::shared_ptr<const BitmapStore> bitmap,
                                                                       const Rasterizer& rasterizer);

// Preparation of the kinds whose painters live in their own files. False when the record cannot
// paint its kind for this pass (no ramp, no pixels).
[[nodiscard]] bool prepareGradientFill(RColor& fill, Rasterizer& rasterizer);
void releaseGradientFill(RColor& fill);
[[nodiscard]] bool prepareBitmapFill(RColor& fill, Rasterizer& rasterizer);
void releaseBitmapFill(RColor& fill);

// The painters of a record inside a blend group: the transparent compositors.
void installPlainGradientPainters(RColor& fill);
void installPlainBitmapPainters(RColor& fill);

// The painters of a solid record on its rasteriser's target.
void installSolidPainters(RColor& fill);

}  // namespace lumio
