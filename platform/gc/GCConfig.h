#pragma once

#include <cstdint>

namespace pelgc {

// Settings a collector is built with. The defaults suit an incremental collector with deferred
// reference counting; the embedding player overwrites fields from its own settings.
struct GCConfig {
    enum Mode : int32_t {
        kCollectionDisabled = 1,
        kGreedy = 2,  // every allocation runs collection work
        kIncremental = 3,
        // Any other value (the player passes 4) collects without incremental marking.
        kNonIncremental = 4,
    };

    // The check switches default from the environment: PELGC_STRESS and PELGC_VERIFY set to a value
    // other than "0" turn them on.
    [[nodiscard]] static bool stressFromEnvironment();
    [[nodiscard]] static bool verifyFromEnvironment();

    // Heap size in 4 KB pages below which the policy does not collect.
    uint32_t initialPages = 256;
    // Deferred reference counting; a collector in mode kCollectionDisabled never counts.
    bool referenceCounting = true;
    // Every incremental mark slice runs 1 ms instead of the policy's slice.
    bool oneMillisecondSlices = false;
    int32_t mode = kIncremental;
    // Stress: every allocation runs collection work. An incremental collector then finishes every
    // collection after a few tiny slices, with the mutator running between them; any other mode
    // collects completely on every allocation.
    bool stress = stressFromEnvironment();
    // After every final mark, check that nothing reachable was left unmarked (aborts when it was).
    bool verifyMarking = verifyFromEnvironment();
    // Pages of dead small blocks the collector keeps for its next blocks (SpareBlockPages): 8 MB, so
    // that a sweep that frees a few megabytes of small blocks under a steady load hands them all to the
    // next cycle's blocks without the page heap (its lock, free lists and page map, and the clearing of
    // a page it hands out zeroed). Pages no block takes over a cycle still go back at the next sweep.
    static constexpr uint32_t kDefaultSpareBlockPages = 2048;
    uint32_t spareBlockPages = kDefaultSpareBlockPages;
};

}  // namespace pelgc
