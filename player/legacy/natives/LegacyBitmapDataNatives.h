#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class NativeBitmapData;

// The methods of native class 1100 (the legacy BitmapData) by index.
enum class LegacyBitmapDataMethod : int32_t {
    kConstructor = 0,
    kGetPixel = 1,
    kSetPixel = 2,
    kFillRect = 3,
    kCopyPixels = 4,
    kApplyFilter = 5,
    kScroll = 6,
    kThreshold = 7,
    kDraw = 8,
    kPixelDissolve = 9,
    kGetPixel32 = 10,
    kSetPixel32 = 11,
    kFloodFill = 12,
    kGetColorBoundsRect = 13,
    kPerlinNoise = 14,
    kColorTransform = 15,
    kHitTest = 16,
    kPaletteMap = 17,
    kMerge = 18,
    kNoise = 19,
    kCopyChannel = 20,
    kClone = 21,
    kDispose = 22,
    kGenerateFilterRect = 23,
    kCompare = 24,
    kLoadBitmap = 40,
    kGetWidth = 100,
    kSetWidth = 101,
    kGetHeight = 102,
    kSetHeight = 103,
    kGetRectangle = 104,
    kSetRectangle = 105,
    kGetTransparent = 106,
};

// The numeric answers of the BitmapData methods that report how they ended.
enum class LegacyBitmapResult : int32_t {
    kSuccess = 0,
    kNotDone = -1,
    kBadSource = -2,
    kBadArgument = -3,
    kBadPointOrSurface = -4,
    kNotAFilterOrRefused = -5,
    kFilterFailed = -6,
};

// Class 1100. Arguments are converted in place first (numbers, texts, clip paths); then this must be a
// BitmapData object (kind 27) with pixels, except for the constructor and the static library loader.
// Methods answer the pixel values, objects or result codes above and raise no script errors.
void bitmapDataNativeDispatch(NativeCallRecord* call);

// The region methods (a source, a rectangle and a point first): copyPixels, applyFilter, threshold,
// pixelDissolve, paletteMap, merge and copyChannel, each on the refreshed destination bitmap.
void runBitmapRegionMethod(NativeCallRecord& call, LegacyBitmapDataMethod method, NativeBitmapData& destination);

}  // namespace lumio
