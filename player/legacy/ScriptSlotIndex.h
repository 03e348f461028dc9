#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class StringRep16;
class ScriptVariableArray;
struct NameProbeResult;

// The hash index of a legacy object with many slots: buckets of slot indices into the object's slot
// array, probed by name (see ScriptNameProbe.h).
class ScriptSlotIndex : public pelgc::GCObject {
public:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr uint32_t kDeleted = 0xFFFFFFFE;
    static constexpr int32_t kNotFound = -1;

    // An index of bucketCount buckets (raised to a power of two); null when it cannot be allocated.
    [[nodiscard]] static ScriptSlotIndex* create(pelgc::GC* gc, uint32_t bucketCount);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The slot of the name, or kNotFound.
    [[nodiscard]] int32_t find(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive) const;
    // Adds a slot (by its name), rebuilding first when the index is too full. Only the slot's own
    // name matches: names that differ in case each keep their bucket whatever rule the lookups follow.
    void insert(ScriptVariableArray& slots, uint32_t slotIndex);
    void remove(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive);
    // Re-makes the buckets (twice as many unless five or more were deleted) from the entries.
    void rebuild(ScriptVariableArray& slots);
    // Empties every bucket.
    void clear();

    [[nodiscard]] uint32_t bucketCount() const { return bucketCount_; }
    [[nodiscard]] uint32_t used() const { return used_; }
    [[nodiscard]] uint32_t deleted() const { return deleted_; }

private:
    ScriptSlotIndex(uint32_t bucketCount, uint32_t* buckets);
    [[nodiscard]] NameProbeResult probe(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive) const;
    [[nodiscard]] static uint32_t* newBuckets(pelgc::GC* gc, uint32_t count, bool mayFail);

    uint32_t bucketCount_;
    uint32_t used_ = 0;
    uint32_t deleted_ = 0;
    pelgc::GCMember<uint32_t> buckets_;
};

}  // namespace lumio
