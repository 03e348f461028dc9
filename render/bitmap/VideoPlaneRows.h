#pragma once

#include "render/bitmap/YuvToRgb.h"

#include <cstdint>

namespace lumio {

class BackgroundThreadManager;

// The rows of a software video plane's frame, converted into its pixel store in row bands: frames of
// 64 rows or more are split across up to 15 workers of the pool, each band rowCount / (workers + 1)
// rows, and the calling thread converts the rest and then waits for every worker.
struct VideoPlaneRows {
    static constexpr int32_t kMinBandedRows = 64;
    static constexpr int32_t kMaxWorkers = 15;

    // Converts rows [firstRow, firstRow + rowCount) (clipped to the picture) into pixels; answers the
    // number of worker bands. A null or disabled pool converts on this thread alone.
    static int32_t convert(BackgroundThreadManager* pool, const YuvPlanes& planes, const YuvCoefficients& coefficients,
                           uint8_t* pixels, int32_t rowBytes, int32_t firstRow, int32_t rowCount);
};

}  // namespace lumio
