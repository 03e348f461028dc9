#pragma once

#include "render/bitmap/YuvToRgb.h"

#include <cstdint>

namespace lumio {

class BackgroundThreadManager;

// The rows of a decoded video frame (a software video plane's or a video decoder's), converted into
// 32-bit pixels in row bands: conversions of 64 rows or more (or the caller's minimum) are split
// across up to 15 workers of the pool, each band rowCount / (workers + 1) rows, and the calling
// thread converts the rest and then waits for every worker.
struct VideoPlaneRows {
    static constexpr int32_t kMinBandedRows = 64;
    static constexpr int32_t kMaxWorkers = 15;

    // Converts rows [firstRow, firstRow + rowCount) (clipped to the picture) into the target; answers
    // the number of worker bands. A null or disabled pool, or fewer rows than minBandedRows, converts
    // on this thread alone.
    static int32_t convert(BackgroundThreadManager* pool, const YuvPlanes& planes, const YuvCoefficients& coefficients,
                           const ArgbRows& target, int32_t firstRow, int32_t rowCount,
                           int32_t minBandedRows = kMinBandedRows);
};

}  // namespace lumio
