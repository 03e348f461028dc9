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

    // Heap size in 4 KB pages below which the policy does not collect.
    uint32_t initialPages = 256;
    // Deferred reference counting; a collector in mode kCollectionDisabled never counts.
    bool referenceCounting = true;
    // Every incremental mark slice runs 1 ms instead of the policy's slice.
    bool oneMillisecondSlices = false;
    int32_t mode = kIncremental;
};

}  // namespace pelgc
