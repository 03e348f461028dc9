/*
 * Turns reports of named allocations and releases into telemetry records. The two record methods
 * work under lock_ and share tracked_, which tells whether an item's allocation still waits in
 * buffered_ or is already written. A full buffer, the release of a buffered item or an explicit
 * flush leads to flushLocked, which writes the batch first and the tables for its stack ids after
 * it. Stacks are reduced to ids when an allocation is reported, not when it is written.
 */
#include "services/misc/TelemetryAllocationTracker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "services/misc/Telemetry.h"
#include "services/misc/TelemetryRecords.h"
#include "services/misc/TelemetrySampler.h"
#include "services/misc/TelemetryVmSampler.h"
#include "services/misc/TelemetryWriter.h"

namespace lumio {

namespace {

// The names stand in the order in which writeMembers writes the values, since values are matched
// to members by position.
constexpr const char* kObjectAllocationMembers[] = {"time", "id", "size", "stackid", "type"};
constexpr TelemetryTraits kObjectAllocationTraits(".memory.objectAllocation", kObjectAllocationMembers, 5);
constexpr const char* kDeallocationMembers[] = {"time", "id"};
constexpr TelemetryTraits kDeallocationTraits(".memory.deallocation", kDeallocationMembers, 2);

// The client compares item ids bit for bit: the address's bits travel as the double's bytes.
void writeAllocationItemId(TelemetryWriter& writer, const void* item) {
    // A bit copy, not a numeric conversion: address 0x1000 goes out as the double whose bits are
    // 0x1000, not as 4096.0.
    writer.writeDouble(std::bit_cast<double>(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item))));
}

// Holds the type name by pointer only, so the buffered Allocation it comes from must stay in place
// until the record is written.
struct ObjectAllocationValue final : TelemetryRecord {
    ObjectAllocationValue(uint64_t allocationTime, const void* allocationItem, uint32_t allocationSize,
                          uint32_t allocationStackId, const char* allocationType)
        : time(allocationTime), item(allocationItem), size(allocationSize), stackId(allocationStackId),
          type(allocationType) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return kObjectAllocationTraits; }
    void writeMembers(TelemetryWriter& writer) const override {
        writer.writeUInt64(time);
        writeAllocationItemId(writer, item);
        writer.writeUInt64(size);
        writer.writeUInt64(stackId);
        writer.writeString(type);
    }

    uint64_t time;
    const void* item;
    uint32_t size;
    uint32_t stackId;
    const char* type;
};

struct DeallocationValue final : TelemetryRecord {
    DeallocationValue(uint64_t releaseTime, const void* releasedItem) : time(releaseTime), item(releasedItem) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return kDeallocationTraits; }
    void writeMembers(TelemetryWriter& writer) const override {
        writer.writeUInt64(time);
        writeAllocationItemId(writer, item);
    }

    uint64_t time;
    const void* item;
};

}  // namespace

void TelemetryAllocationTracker::recordNamedAllocation(const void* item, std::string_view name, uint32_t size) {
    const std::lock_guard<std::mutex> guard(lock_);
    // Flushing before the append keeps indexes within 0 .. 999, so none can equal kWritten; the
    // 1001st allocation in a row triggers the write.
    if (buffered_.size() == kBufferedRecords) flushLocked();
    // The zero fill ends the name: at most 31 of the 32 bytes are copied, so a 40-byte name keeps
    // its first 31 and is still terminated.
    Allocation allocation{};
    const size_t length = std::min(name.size(), kNameBytes);
    std::memcpy(allocation.name, name.data(), length);
    allocation.item = item;
    allocation.size = size;
    allocation.stackId = captureStackId();
    // Stamped at the report, so a record written much later in a batch still carries the time of
    // its allocation.
    allocation.time = session_.elapsedMicros();
    // An address used again: the earlier item is gone, its allocation record stays as written.
    tracked_[item] = static_cast<uint32_t>(buffered_.size());
    buffered_.push_back(allocation);
}

void TelemetryAllocationTracker::recordDeallocation(const void* item, uint32_t size) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = tracked_.find(item);
    if (found == tracked_.end()) return;
    if (found->second != kWritten) {
        // Still buffered: it goes out with its final size before its release.
        buffered_[found->second].size = size;
        // Writes the whole buffer, not just this item, so the allocations keep their order in the
        // stream.
        flushLocked();
    }
    // Once erased, a second release of the same address finds no entry and is ignored until the
    // address is reported as allocated again.
    tracked_.erase(item);
    const DeallocationValue value(session_.elapsedMicros(), item);
    session_.recordValue(".memory.deleteObject", [&value](TelemetryWriter& writer) { writer.writeObject(value); });
}

void TelemetryAllocationTracker::flushAllocations() {
    const std::lock_guard<std::mutex> guard(lock_);
    flushLocked();
}

// The caller must hold lock_. It is not recursive, so code already under the lock calls this and
// not flushAllocations.
void TelemetryAllocationTracker::flushLocked() {
    if (buffered_.empty()) return;
    for (const Allocation& allocation : buffered_) {
        const ObjectAllocationValue value(allocation.time, allocation.item, allocation.size, allocation.stackId,
                                          allocation.name);
        session_.recordValue(".memory.newObject", [&value](TelemetryWriter& writer) { writer.writeObject(value); });
        // The index is about to lose its meaning with the clear below; a later release must see
        // kWritten and not touch buffered_.
        tracked_[allocation.item] = kWritten;
    }
    buffered_.clear();
    stacks_.writeMethodNameMap();
    if (!unsentStacks_.empty()) {
        session_.recordValue(".memory.stackIdMap", [this](TelemetryWriter& writer) {
            writer.writeUIntVector(unsentStacks_.data(), unsentStacks_.size());
        });
        unsentStacks_.clear();
    }
}

uint32_t TelemetryAllocationTracker::captureStackId() {
    uint32_t ids[SamplerSampleRecord::kMaxDepth];
    const uint32_t count = stacks_.captureStack(ids, SamplerSampleRecord::kMaxDepth);
    if (count == 0) return 0;
    // The size is taken before the insertion, so the first stack gets id 1 and the second id 2; a
    // stack seen before keeps its id and adds nothing to the map.
    const auto [entry, added] =
        stackIds_.try_emplace(std::vector<uint32_t>(ids, ids + count), static_cast<uint32_t>(stackIds_.size() + 1));
    if (added) {
        // A new stack of the ids 7 and 9 is queued as 2, 7, 9. Its own id is not sent but follows
        // from its place in the sequence, so stacks must be queued in the order they are numbered.
        unsentStacks_.push_back(count);
        unsentStacks_.insert(unsentStacks_.end(), ids, ids + count);
    }
    return entry->second;
}

}  // namespace lumio
