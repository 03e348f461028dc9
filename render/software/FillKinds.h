#pragma once

namespace lumio {

class RColor;
class Rasterizer;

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
