#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"
#include "vm/core/AtomMember.h"
#include "vm/core/AtomWord.h"

namespace vexcore {

// Everything the lists ask of the collected heap when they store, drop, move or trace entries, in
// one place: the collector's write barriers, reference counts, marking and external-memory
// accounting. The lists take this as a template argument (tests substitute a recording twin).
struct ListHeapAccess {
    // A collected pointer stored into a slot of a collected container: while the collector marks,
    // a marked container turns grey again.
    static void writeBarrier(pelgc::GC* gc, const void* container, void** slot, void* value) {
        gc->writeBarrier(container, slot, value);
    }

    // The same for a slot whose container is found from the slot's address; a slot outside the
    // collected heap is written plainly. Used when a list publishes a new storage block into its
    // header, which usually lives inside a collected object.
    template <typename Pointer>
    static void writeBarrierNoContainer(Pointer** slot, Pointer* value) {
        pelgc::GC::writeBarrierNoContainer(slot, value);
    }

    // A reference-counted pointer stored into a slot: the new referent's count goes up, the old
    // one's down (entering the zero-count table at zero), null is not counted, and the container
    // rule of writeBarrier applies.
    static void writeBarrierRC(pelgc::GC* gc, const void* container, pelgc::RCObject** slot, pelgc::RCObject* value) {
        gc->writeBarrierRC(container, slot, value);
    }

    // Releases the counted pointer held in a slot and stores null.
    static void clearRCSlot(pelgc::RCObject** slot) { pelgc::GC::clearRCSlot(slot); }

    // A script value stored into a slot: releases the old value's count, counts the new one (object,
    // string and namespace values) and applies the container rule for values that live on the heap.
    // Inline, as a push of a vector runs it for every element.
    static void atomWriteBarrier(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
        AtomMember::storeIntoSlot(gc, container, slot, value);
    }
    // The same for a slot known to hold no value yet: nothing is released.
    [[gnu::always_inline]] static void atomWriteBarrierInit(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
        AtomMember::storeIntoEmptySlot(gc, container, slot, value);
    }
    // Releases the count of each value of the range and leaves the null value in every slot.
    static void atomRangeRelease(AtomWord* first, uint32_t count) { AtomMember::releaseToNull(first, count); }
    // Releases the count of each value of a range in storage that its list gives up, as a dead object's
    // references are dropped (a sweep leaves out or batches them), and leaves the values in place.
    [[gnu::always_inline]] static void atomRangeDrop(pelgc::GC* gc, const AtomWord* first, uint32_t count) {
        AtomMember::releaseDead(*gc, first, count);
    }

    // Moves count 8-byte slots inside one collected container (offsets in bytes from its start) with
    // one barrier decision for the whole move (the collector queues a large marked container again);
    // vacated slots are zeroed when asked.
    static void moveSlots(pelgc::GC* gc, void* container, size_t toOffset, size_t fromOffset, size_t count,
                          bool zeroVacated) {
        gc->moveSlots(container, toOffset, fromOffset, count, zeroVacated);
    }

    // Reverses count 8-byte slots in place under the same barrier rule as moveSlots.
    static void reverseSlots(pelgc::GC* gc, void* container, size_t offset, size_t count) {
        gc->reverseSlots(container, offset, count);
    }

    // Marks a collected block found by an exact tracer; null is ignored.
    static void traceObject(pelgc::GC* gc, const void* object) { gc->traceObject(object); }

    // Memory held outside the collected heap on behalf of a collector (the data lists' storage):
    // counted against the heap's limits and charged to the collector's budget.
    static void addExternalMemory(pelgc::GC* gc, size_t bytes);
    static void removeExternalMemory(pelgc::GC* gc, size_t bytes);
};

}  // namespace vexcore
