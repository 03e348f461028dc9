#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

// Start settings of the page heap. GCHeap::init copies them; the copy can still be changed by
// option parsing while the heap runs.
struct GCHeapSettings {
    static constexpr size_t kNoLimit = ~size_t{0};
    static constexpr int kLoadTableSize = 7;

    // Fills the defaults, then reads PELGC_HEAP_LIMIT and PELGC_HEAP_SOFT_LIMIT (decimal page
    // counts) from the environment when they are set. Values that are not a usable page count are
    // ignored with a one-line message on standard error.
    GCHeapSettings();

    size_t startPages = 512;
    size_t hardLimitPages = kNoLimit;
    size_t softLimitPages = 0;  // 0: no soft limit
    int32_t abortExitCode = 0;  // 0: an abort does not exit the process
    bool useVirtualMemory = true;
    bool verboseLog = false;
    bool releaseFreePages = true;
    // The decommit pass after a sweep keeps free pages committed up to the most pages handed out at
    // once over the last sweepsBeforeShrinking sweeps (at most 32), but no more than
    // retainedFreePagesLimit of them beyond what it keeps anyway: a steady load reuses its freed runs,
    // and a heap gives memory back once it has stayed smaller for that many sweeps. The free-memory
    // pass and the limits' targets keep nothing back.
    int32_t sweepsBeforeShrinking = 8;
    size_t retainedFreePagesLimit = 65536;
    bool memoryStatistics = false;
    bool sweepStatistics = false;
    bool sweepEagerly = false;
    // loadFactors[i] applies while the heap is below loadCutoffsMB[i] megabytes.
    double loadFactors[kLoadTableSize] = {2.5, 2.0, 1.75, 1.5, 1.25, 1.2, 1.125};
    double loadCutoffsMB[kLoadTableSize];
    double loadCeiling = 1.15;
    double collectionWorkRatio = 0.25;
};

}  // namespace pelgc
