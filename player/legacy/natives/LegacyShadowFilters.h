#pragma once

#include <cstdint>
#include <span>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class NativeDropShadowFilter;

// The properties the shadow-family filter classes share (drop shadow, glow, bevel and the gradient
// filters), each a getter and a setter of one field of the filter, converting units as scripts see
// them: angles in degrees, alphas 0..1, strength as a number.
enum class ShadowProperty : uint8_t {
    kDistance,
    kAngle,
    kColor,        // the drop shadow's and glow's colour, the bevel's highlight
    kAlpha,
    kShadowColor,  // the bevel's shadow colour
    kShadowAlpha,
    kBlurX,
    kBlurY,
    kQuality,
    kStrength,
    kInner,
    kKnockout,
    kHideObject,
    kType,  // the bevel types "inner", "outer" and "full"
};

// The property of a method index: odd indices get and even ones set properties[(index - 1) / 2];
// false past the table (and for index 0, the constructor).
[[nodiscard]] bool shadowPropertyOf(std::span<const ShadowProperty> properties, int64_t methodIndex,
                                    ShadowProperty& property);
// A setter's argument converted as the property reads it (objects to numbers or text; truth values
// stay).
void convertShadowSetterArgument(NativeCallRecord& call, ShadowProperty property);
// The getter (odd index) or setter (even index) of a property on the filter; a setter without an
// argument does nothing.
void accessShadowProperty(NativeCallRecord& call, NativeDropShadowFilter& filter, ShadowProperty property);

// Classes 1101 (DropShadowFilter), 1102 (BlurFilter), 1103 (GlowFilter) and 1107 (BevelFilter):
// index 0 constructs, odd indices get and even ones set a property; calls on objects of another
// kind do nothing.
void legacyDropShadowFilterNative(NativeCallRecord* call);
void legacyBlurFilterNative(NativeCallRecord* call);
void legacyGlowFilterNative(NativeCallRecord* call);
void legacyBevelFilterNative(NativeCallRecord* call);

}  // namespace lumio
