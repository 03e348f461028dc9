#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// Class 1109, ConvolutionFilter (kind 34): odd indices get and even ones set matrixX, matrixY,
// matrix, divisor, bias, preserveAlpha, clamp, color and alpha.
void legacyConvolutionFilterNative(NativeCallRecord* call);

// The methods of class 1110, ColorMatrixFilter (kind 35).
enum class LegacyColorMatrixMethod : int64_t { kConstructor = 0, kGetMatrix = 1, kSetMatrix = 2 };
// Class 1110: the 20 entries of the 4 x 5 matrix, rows red, green, blue and alpha.
void legacyColorMatrixFilterNative(NativeCallRecord* call);

}  // namespace lumio
