#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/RCObject.h"
#include "vm/containers/AtomWord.h"

namespace vexcore {

// Everything the lists ask of the collected heap when they store, drop, move or trace entries, in
// one place. The lists take this as a template argument (tests substitute a recording twin), so the
// collector's write barriers, reference counts and marking plug in here and nowhere else.
//
// Until the collector exists, stores are plain, counts are not kept and marking has nobody to tell;
// each function says what it becomes.
struct ListHeapAccess {
    // A collected pointer stored into a slot of a collected container (the collector's write barrier:
    // a marked container is made grey again while incremental marking runs).
    static void writeBarrier(pelgc::GC*, const void* /*container*/, void** slot, void* value) { *slot = value; }

    // The same for a slot whose container is found from the slot's address; a slot outside the
    // collected heap is written plainly. Used when a list publishes a new storage block into its
    // header, which usually lives inside a collected object.
    template <typename Pointer>
    static void writeBarrierNoContainer(Pointer** slot, Pointer* value) {
        *slot = value;
    }

    // A reference-counted pointer stored into a slot: the old referent's count goes down (entering
    // the zero-count table at zero), the new one's goes up, null is not counted, and the container
    // rule of writeBarrier applies.
    static void writeBarrierRC(pelgc::GC*, const void* /*container*/, pelgc::RCObject** slot, pelgc::RCObject* value) {
        *slot = value;
    }

    // Releases the counted pointer held in a slot and stores null.
    static void clearRCSlot(pelgc::RCObject** slot) { *slot = nullptr; }

    // A script value stored into a slot: releases the old value's count, counts the new one (object,
    // string and namespace values) and applies the container rule for values that live on the heap.
    static void atomWriteBarrier(pelgc::GC*, const void* /*container*/, AtomWord* slot, AtomWord value) {
        *slot = value;
    }

    // The same for a slot known to hold no value yet: nothing is released.
    static void atomWriteBarrierInit(pelgc::GC*, const void* /*container*/, AtomWord* slot, AtomWord value) {
        *slot = value;
    }

    // Releases the count of each value of the range and leaves the null value in every slot.
    static void atomRangeRelease(AtomWord* first, uint32_t count) { std::fill_n(first, count, AtomWords::kNullAtom); }

    // Moves count 8-byte slots inside one collected container (offsets in bytes from its start) with
    // one barrier decision for the whole move (the collector queues a large marked container again);
    // vacated slots are zeroed when asked.
    static void moveSlots(pelgc::GC*, void* container, size_t toOffset, size_t fromOffset, size_t count,
                          bool zeroVacated) {
        auto* base = static_cast<char*>(container);
        const size_t bytes = count * 8;
        std::memmove(base + toOffset, base + fromOffset, bytes);
        if (!zeroVacated || toOffset == fromOffset) return;
        // The part of the source that the destination did not cover.
        if (toOffset > fromOffset) {
            std::memset(base + fromOffset, 0, std::min(toOffset - fromOffset, bytes));
        } else {
            const size_t gap = std::min(fromOffset - toOffset, bytes);
            std::memset(base + fromOffset + bytes - gap, 0, gap);
        }
    }

    // Reverses count 8-byte slots in place under the same barrier rule as moveSlots.
    static void reverseSlots(pelgc::GC*, void* container, size_t offset, size_t count) {
        auto* first = reinterpret_cast<uint64_t*>(static_cast<char*>(container) + offset);
        std::reverse(first, first + count);
    }

    // Marks a collected block found by an exact tracer; null is ignored. The marker this reports to
    // comes with the collector.
    static void traceObject(pelgc::GC*, const void* /*object*/) {}

    // Memory held outside the collected heap on behalf of a collector (the data lists' storage):
    // counted against the heap's limits and, once the collection policy exists, its budget.
    static void addExternalMemory(pelgc::GC*, size_t bytes) { pelgc::GCHeap::instance()->externalAllocated(bytes); }
    static void removeExternalMemory(pelgc::GC*, size_t bytes) { pelgc::GCHeap::instance()->externalReleased(bytes); }
};

}  // namespace vexcore
