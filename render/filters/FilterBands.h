#pragma once

#include <cstdint>

#include "render/bitmap/BandWork.h"

namespace lumio {

class FilterHost;

// Target areas above this many pixels are split over background workers.
inline constexpr int64_t kFilterBandMinimumArea = 4000;

// Runs rows [firstRow, endRow) of a filter's work in bands: when the host has workers and the area
// is large enough (any area without `minimumArea`), up to 15 reserved workers each take a band of
// (rows / (n + 1)) rows and the calling thread takes the rest, then waits for them all.
void runFilterBands(const FilterHost& host, int32_t firstRow, int32_t endRow, int64_t area, bool minimumArea,
                    BandProc proc, void* context);

}  // namespace lumio
