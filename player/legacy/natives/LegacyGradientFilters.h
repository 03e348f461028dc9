#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The constructors of class 1108: GradientGlowFilter and GradientBevelFilter share the class.
inline constexpr int64_t kGradientGlowConstructor = 0;
inline constexpr int64_t kGradientBevelConstructor = 1000;

// Class 1108: the gradient glow (kind 32) and gradient bevel (kind 33) filters. Odd indices get and
// even ones set distance, angle, colors, alphas, ratios, blurX, blurY, quality, strength, knockout and
// type, on an object of either kind.
void legacyGradientFilterNative(NativeCallRecord* call);

}  // namespace lumio
