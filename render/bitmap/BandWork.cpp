/*
 * Splits pixel work over reserved pool workers. start() hands one worker a row range, and
 * finish(), which the destructor also calls, waits for them; with no usable pool the count stays 0
 * and the caller has to run all rows itself.
 */
#include "render/bitmap/BandWork.h"

#include <algorithm>

namespace lumio {

BandWorkers::BandWorkers(BackgroundThreadManager* pool, BackgroundJobKind kind, int32_t wanted) : kind_(kind) {
    if (pool == nullptr || pool->isDisabled()) return;
    pool->setJobHandler(kind, &BandWorkers::runBand);
    count_ = pool->acquireWorkers(std::min(wanted, kMaxBandWorkers), workers_, false);
}

BandWorkers::~BandWorkers() { finish(); }

void BandWorkers::runBand(void* band) {
    const auto* job = static_cast<const Band*>(band);
    if (job->proc != nullptr) job->proc(job->context, job->firstRow, job->endRow);
}

void BandWorkers::start(int32_t index, BandProc proc, void* context, int32_t firstRow, int32_t endRow) {
    // The worker gets a pointer into bands_, so this object must outlive the job; finish()
    // guarantees that by waiting.
    bands_[index] = {proc, context, firstRow, endRow};
    started_[index] = true;
    workers_[index]->start(kind_, &bands_[index]);
}

void BandWorkers::finish() {
    if (finished_) return;
    finished_ = true;
    for (int32_t i = 0; i < count_; ++i) {
        // A reserved worker stays busy until it ran a job: an empty band hands it back.
        if (!started_[i]) start(i, nullptr, nullptr, 0, 0);
    }
    for (int32_t i = 0; i < count_; ++i) workers_[i]->waitUntilDone();
}

}  // namespace lumio
