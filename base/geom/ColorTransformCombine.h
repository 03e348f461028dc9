#pragma once

#include "base/geom/ColorTransform.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

// A field of the engine transform from a script number: truncated toward zero to 32 bits
// (saturating, NaN 0), of which the low 16 bits are kept.
[[nodiscard]] inline int16_t colorTransformField(double value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(saturatingTruncate(value))));
}

// Recomputes the flags word from the eight fields: bit 0 when a multiplier differs from 256, bit 1
// when an offset is non-zero.
void refreshColorTransformFlags(ColorTransform& transform);

// The transform that applies inner first and outer after it: per channel multiplier
// outer.mult × inner.mult >> 8 and offset outer.add + (outer.mult × inner.add >> 8), each kept in
// the int16 range; an identity side leaves the other unchanged.
[[nodiscard]] ColorTransform combineColorTransforms(const ColorTransform& outer, const ColorTransform& inner);

// Whether the transform hides what it is applied to: alpha multiplied and offset by 0.
[[nodiscard]] inline bool isFullyTransparent(const ColorTransform& t) {
    return (t.flags & ColorTransform::kMultiplierBit) != 0 && t.channels.alpha.multiply == 0 &&
           t.channels.alpha.add == 0;
}

}  // namespace lumio
