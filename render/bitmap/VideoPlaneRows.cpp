/*
 * Splits a range of picture rows into bands, runs convertYuvRows on them from pool workers and the
 * calling thread, and returns once the workers have finished. The bands share one read-only job
 * and write separate rows, so they need no locking among themselves.
 */
#include "render/bitmap/VideoPlaneRows.h"

#include "render/bitmap/BandWork.h"

#include <algorithm>

namespace lumio {

namespace {

struct VideoPlaneRowJob {
    const YuvPlanes* planes;
    const YuvCoefficients* coefficients;
    const ArgbRows* target;
};

void convertVideoPlaneBand(void* context, int32_t firstRow, int32_t endRow) {
    const auto& job = *static_cast<const VideoPlaneRowJob*>(context);
    convertYuvRows(*job.coefficients, *job.planes, *job.target, firstRow, endRow);
}

}  // namespace

int32_t VideoPlaneRows::convert(BackgroundThreadManager* pool, const YuvPlanes& planes,
                                const YuvCoefficients& coefficients, const ArgbRows& target, int32_t firstRow,
                                int32_t rowCount, int32_t minBandedRows) {
    // Only the rows the picture has.
    if (firstRow < 0) return 0;
    // A firstRow at or past the picture's end makes this zero or negative, which the next check
    // turns away.
    rowCount = std::min(rowCount, planes.height - firstRow);
    if (rowCount <= 0) return 0;
    VideoPlaneRowJob job{&planes, &coefficients, &target};
    const int32_t endRow = firstRow + rowCount;
    if (rowCount < minBandedRows) {
        convertVideoPlaneBand(&job, firstRow, endRow);
        return 0;
    }
    BandWorkers workers(pool, BackgroundJobKind::kVideoColorConversion, kMaxWorkers);
    // 100 rows with 3 workers give bands of 25, the caller's included; with no workers the
    // caller's band is the whole range.
    const int32_t bandRows = rowCount / (workers.count() + 1);
    for (int32_t i = 0; i < workers.count(); ++i) {
        workers.start(i, convertVideoPlaneBand, &job, firstRow + i * bandRows, firstRow + (i + 1) * bandRows);
    }
    // The caller's band takes the rows the division left over.
    convertVideoPlaneBand(&job, firstRow + workers.count() * bandRows, endRow);
    workers.finish();
    return workers.count();
}

}  // namespace lumio
