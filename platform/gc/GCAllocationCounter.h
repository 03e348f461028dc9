#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObjectObserver.h"

namespace pelgc {

class GC;

// Counts the objects a collector hands out while the counter lives: it is the collector's object
// observer from its construction to its destruction (a collector has one at most).
class GCAllocationCounter final : public GCObjectObserver {
public:
    explicit GCAllocationCounter(GC& gc);
    ~GCAllocationCounter();
    GCAllocationCounter(const GCAllocationCounter&) = delete;
    GCAllocationCounter& operator=(const GCAllocationCounter&) = delete;

    void onObjectAllocated(const void*, std::size_t) override { ++allocations; }
    void onObjectReleased(const void*, std::size_t) override {}

    int64_t allocations = 0;

private:
    GC& gc_;
};

}  // namespace pelgc
