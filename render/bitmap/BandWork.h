#pragma once

#include <cstdint>

#include "base/workers/BackgroundThreadManager.h"

namespace lumio {

// Rows [firstRow, endRow) of one band of pixel work.
using BandProc = void (*)(void* context, int32_t firstRow, int32_t endRow);

// The workers reserved for one banded operation. Every reserved worker is started, with a band or with
// nothing, and waited for, so none stays reserved after the operation.
class BandWorkers {
public:
    static constexpr int32_t kMaxBandWorkers = 15;

    // Reserves up to `wanted` (at most 15) idle workers of the pool; none without a pool.
    BandWorkers(BackgroundThreadManager* pool, BackgroundJobKind kind, int32_t wanted);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    [[nodiscard]] int32_t count() const { return count_; }
    // Worker `index` runs rows [firstRow, endRow) of proc.
    void start(int32_t index, BandProc proc, void* context, int32_t firstRow, int32_t endRow);
    // Starts the workers that got no band with nothing to do, then waits for every worker.
    void finish();

private:
    struct Band {
        BandProc proc = nullptr;
        void* context = nullptr;
        int32_t firstRow = 0;
        int32_t endRow = 0;
    };
    static void runBand(void* band);

    BackgroundJobKind kind_;
    int32_t count_ = 0;
    BackgroundWorker* workers_[kMaxBandWorkers] = {};
    Band bands_[kMaxBandWorkers];
    bool started_[kMaxBandWorkers] = {};
    bool finished_ = false;
};

}  // namespace lumio
