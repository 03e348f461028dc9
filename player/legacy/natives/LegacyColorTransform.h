#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class ScriptObject;

// The native data of a legacy ColorTransform object (kind 37): per channel a multiplier and an
// offset, in this order. The identity multiplies by 1 and adds 0.
struct LegacyColorTransformRecord {
    double redMultiplier = 1;
    double redOffset = 0;
    double greenMultiplier = 1;
    double greenOffset = 0;
    double blueMultiplier = 1;
    double blueOffset = 0;
    double alphaMultiplier = 1;
    double alphaOffset = 0;
};

// The methods of native class 1105 by index: the constructor, concat, then a getter and a setter
// per property.
enum class LegacyColorTransformMethod : int32_t {
    kConstructor = 0,
    kConcat = 1,
    kGetAlphaMultiplier = 101,
    kSetAlphaMultiplier = 102,
    kGetRedMultiplier = 103,
    kSetRedMultiplier = 104,
    kGetGreenMultiplier = 105,
    kSetGreenMultiplier = 106,
    kGetBlueMultiplier = 107,
    kSetBlueMultiplier = 108,
    kGetAlphaOffset = 109,
    kSetAlphaOffset = 110,
    kGetRedOffset = 111,
    kSetRedOffset = 112,
    kGetGreenOffset = 113,
    kSetGreenOffset = 114,
    kGetBlueOffset = 115,
    kSetBlueOffset = 116,
    kGetRgb = 117,
    kSetRgb = 118,
};

// Class 1105. The constructor, called with new on a plain object, takes (redMultiplier,
// greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset, blueOffset, alphaOffset)
// from 8 arguments or more, copies a single ColorTransform argument, and is the identity otherwise.
// Setters store the number unchanged; rgb reads the offsets truncated as 0xRRGGBB and writes them
// from a 24-bit colour with the colour multipliers 0. Calls on objects of other kinds do nothing.
void legacyColorTransformNative(NativeCallRecord* call);

// The record of a ColorTransform object; null for other objects and null.
[[nodiscard]] LegacyColorTransformRecord* colorTransformRecordOf(const ScriptObject* object);

}  // namespace lumio
