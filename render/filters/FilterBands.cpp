/*
 * Shares a row range between background workers and the calling thread, returning once the bands
 * are finished.
 */
#include "render/filters/FilterBands.h"

#include "render/filters/FilterHost.h"

namespace lumio {

void runFilterBands(const FilterHost& host, int32_t firstRow, int32_t endRow, int64_t area, bool minimumArea,
                    BandProc proc, void* context) {
    if (endRow <= firstRow) return;
    const bool split = !minimumArea || area > kFilterBandMinimumArea;
    BandWorkers bands(split ? host.backgroundWorkers() : nullptr, BackgroundJobKind::kFilterBand,
                      BandWorkers::kMaxBandWorkers);
    const int32_t n = bands.count();
    // 10 rows with n = 3 give each worker 2 and the caller 4; with fewer rows than bands the
    // caller takes them all.
    const int32_t rows = (endRow - firstRow) / (n + 1);
    for (int32_t i = 0; i < n; ++i) bands.start(i, proc, context, firstRow + i * rows, firstRow + (i + 1) * rows);
    proc(context, firstRow + n * rows, endRow);
    bands.finish();
}

}  // namespace lumio
