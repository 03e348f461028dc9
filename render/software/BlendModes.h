#pragma once

#include <cstdint>

#include "base/geom/BlendMode.h"
#include "render/software/RPixel.h"

namespace lumio {

// The shader job of a mode 15 level: computes the blended result of source over destination.
class BlendShaderJob {
public:
    virtual ~BlendShaderJob() = default;
    virtual void run(const RPixel* src, bool solidSource, RPixel* dst, int32_t n) const = 0;
};

// One more than x / 255 rounded down (so 1 for 0): what the upper branch of overlay and hard light
// subtracts.
[[nodiscard]] constexpr uint32_t div255up(uint32_t x) { return (x + ((x + 255) >> 8) + 256) >> 8; }

// Applies the mode to n pixels (one source pixel for all with solidSource). Mode 15 runs the job;
// without one, like modes 0 to 2 and any unknown mode, it is plain source-over.
void blendRun(const RPixel* src, RPixel* dst, int32_t n, uint8_t mode, bool solidSource, const BlendShaderJob* job);
// The same for one pixel.
void blendPixel(const RPixel& src, RPixel& dst, uint8_t mode, const BlendShaderJob* job);

}  // namespace lumio
