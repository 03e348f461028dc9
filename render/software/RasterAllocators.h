#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "render/software/RecordPool.h"

namespace lumio {

// The allocators of one painting thread: coverage runs (one size for every supersampling factor),
// active edges and scratch bytes. Each is reset wholesale after a paint.
struct RasterAllocatorSet {
    RasterAllocatorSet();

    RecordPool runs;
    RecordPool activeEdges;
    RecordPool temp;

    void resetAll();
};

// The sixteen allocator sets of a player, index 0 for the painting thread and 1..15 for band
// workers, created on first use.
class RasterAllocators {
public:
    static constexpr int32_t kSets = 16;

    // Null for an index outside 0..15.
    [[nodiscard]] RasterAllocatorSet* forThread(int32_t index);

private:
    std::mutex mutex_;
    std::array<std::unique_ptr<RasterAllocatorSet>, kSets> sets_;
};

}  // namespace lumio
