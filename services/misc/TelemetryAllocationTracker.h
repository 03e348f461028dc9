#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumio {

class Telemetry;
class TelemetryVmSampler;

// The allocation records of a telemetry session: named allocations (the bitmap cache's items under
// their memory names) and their releases, each allocation with the script stack that made it reduced
// to a stack id. Allocations are buffered and written in batches as ".memory.newObject"; a release is
// written as ".memory.deleteObject" at once, after its allocation (a release of a still buffered
// allocation writes the buffer first, with the released size). Each batch is followed by the tables
// the client decodes the stack ids with: ".sampler.methodNameMap" (the stack sampler's method names)
// and ".memory.stackIdMap", the new stacks as [count, ids...] in the order of their ids (from 1).
// Stack id 0 means no script frame was on the stack.
//
// Reports may come from any thread inside the player's heap; a lock orders them, and only reports
// on the VM's thread carry a stack.
class TelemetryAllocationTracker {
public:
    static constexpr uint32_t kBufferedRecords = 1000;
    // Names are kept to this many bytes.
    static constexpr size_t kNameBytes = 31;

    TelemetryAllocationTracker(Telemetry& session, TelemetryVmSampler& stacks) : session_(session), stacks_(stacks) {}
    TelemetryAllocationTracker(const TelemetryAllocationTracker&) = delete;
    TelemetryAllocationTracker& operator=(const TelemetryAllocationTracker&) = delete;

    void recordNamedAllocation(const void* item, std::string_view name, uint32_t size);
    // A release of an item this tracker never saw allocated is not written.
    void recordDeallocation(const void* item, uint32_t size);
    // Writes the buffered allocations and the new stack tables.
    void flushAllocations();

private:
    struct Allocation {
        char name[kNameBytes + 1];
        const void* item;
        uint32_t size;
        uint32_t stackId;
        uint64_t time;
    };
    // An item whose allocation is written (no longer buffered).
    static constexpr uint32_t kWritten = 0xFFFFFFFF;

    uint32_t captureStackId();
    void flushLocked();

    Telemetry& session_;
    TelemetryVmSampler& stacks_;
    std::mutex lock_;
    std::vector<Allocation> buffered_;
    // Live items: the index of their buffered allocation, or kWritten.
    std::unordered_map<const void*, uint32_t> tracked_;
    // Every distinct stack (its ids) and its id.
    std::map<std::vector<uint32_t>, uint32_t> stackIds_;
    // The stack-id map's words not yet sent.
    std::vector<uint32_t> unsentStacks_;
};

}  // namespace lumio
