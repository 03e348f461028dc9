#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of native class 901 (the movie-clip drawing methods) by index.
enum class LegacyDrawingMethod : int32_t {
    kCreateEmptyMovieClip = 0,
    kBeginFill = 1,
    kBeginGradientFill = 2,
    kMoveTo = 3,
    kLineTo = 4,
    kCurveTo = 5,
    kLineStyle = 6,
    kEndFill = 7,
    kClear = 8,
    kLineGradientStyle = 9,
    kBeginBitmapFill = 11,
    kGetScale9Grid = 12,
    kSetScale9Grid = 13,
};

// Class 901: this is a clip, whose display node's drawing the calls record into, coordinates in twips
// (pixels times 20, truncated; NaN 0). Results are undefined except for the scale-9 grid's getter; no
// script errors are raised: unusable arguments do nothing, take their defaults or record a gradient
// without stops (which fills or strokes nothing).
void drawingNativeDispatch(NativeCallRecord* call);

}  // namespace lumio
