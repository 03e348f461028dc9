#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/RCObject.h"
#include "vm/core/AtomWord.h"
#include "vm/core/ListHeapAccess.h"

namespace vexcore::testing {

// A heap twin for the lists: stores like the real heap access, and keeps what the collector
// sees: a count per referenced object (counted stores and releases), every barriered store
// with its container, every publish of a storage block, and every block marked by a tracer.
struct CountingHeap {
    struct Store {
        const void* container;
        const void* slot;
        uint64_t value;
    };

    static inline std::map<const void*, int> counts;
    static inline std::vector<Store> barrieredStores;
    static inline std::vector<const void*> publishedInto;
    static inline std::vector<const void*> traced;
    static inline int moves = 0;

    static void reset() {
        counts.clear();
        barrieredStores.clear();
        publishedInto.clear();
        traced.clear();
        moves = 0;
    }
    // Objects still counted by some list.
    [[nodiscard]] static int liveReferences() {
        int total = 0;
        for (const auto& [object, count] : counts) total += count;
        return total;
    }

    static void writeBarrier(pelgc::GC* gc, const void* container, void** slot, void* value) {
        barrieredStores.push_back({container, slot, reinterpret_cast<uint64_t>(value)});
        ListHeapAccess::writeBarrier(gc, container, slot, value);
    }
    template <typename Pointer>
    static void writeBarrierNoContainer(Pointer** slot, Pointer* value) {
        publishedInto.push_back(slot);
        ListHeapAccess::writeBarrierNoContainer(slot, value);
    }
    static void writeBarrierRC(pelgc::GC* gc, const void* container, pelgc::RCObject** slot, pelgc::RCObject* value) {
        barrieredStores.push_back({container, slot, reinterpret_cast<uint64_t>(value)});
        if (*slot != nullptr) --counts[*slot];
        if (value != nullptr) ++counts[value];
        ListHeapAccess::writeBarrierRC(gc, container, slot, value);
    }
    static void clearRCSlot(pelgc::RCObject** slot) {
        if (*slot != nullptr) --counts[*slot];
        ListHeapAccess::clearRCSlot(slot);
    }
    static void atomWriteBarrier(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
        barrieredStores.push_back({container, slot, value});
        releaseAtom(*slot);
        countAtom(value);
        ListHeapAccess::atomWriteBarrier(gc, container, slot, value);
    }
    static void atomWriteBarrierInit(pelgc::GC* gc, const void* container, AtomWord* slot, AtomWord value) {
        barrieredStores.push_back({container, slot, value});
        countAtom(value);
        ListHeapAccess::atomWriteBarrierInit(gc, container, slot, value);
    }
    static void atomRangeRelease(AtomWord* first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) releaseAtom(first[i]);
        ListHeapAccess::atomRangeRelease(first, count);
    }
    static void atomRangeDrop(pelgc::GC* gc, const AtomWord* first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) releaseAtom(first[i]);
        ListHeapAccess::atomRangeDrop(gc, first, count);
    }
    static void moveSlots(pelgc::GC* gc, void* container, size_t to, size_t from, size_t count, bool zero) {
        ++moves;
        ListHeapAccess::moveSlots(gc, container, to, from, count, zero);
    }
    static void reverseSlots(pelgc::GC* gc, void* container, size_t offset, size_t count) {
        ListHeapAccess::reverseSlots(gc, container, offset, count);
    }
    // Records every block a tracer reports; while the collector marks, it also gets to see it, so
    // that collections during a test keep the lists' entries alive.
    static void traceObject(pelgc::GC* gc, const void* object) {
        if (object != nullptr) traced.push_back(object);
        if (gc->isMarking()) ListHeapAccess::traceObject(gc, object);
    }
    static void addExternalMemory(pelgc::GC* gc, size_t bytes) { ListHeapAccess::addExternalMemory(gc, bytes); }
    static void removeExternalMemory(pelgc::GC* gc, size_t bytes) { ListHeapAccess::removeExternalMemory(gc, bytes); }

private:
    // Object, string and namespace values are counted; boxed doubles and immediates are not.
    static void countAtom(AtomWord atom) {
        if (isCountedAtom(atom)) ++counts[atomPointer(atom)];
    }
    static void releaseAtom(AtomWord atom) {
        if (isCountedAtom(atom)) --counts[atomPointer(atom)];
    }
};

struct Counted : pelgc::RCObject {
    uint64_t payload = 0;
};

// A fresh collector per test over the process-wide page heap; the counting heap starts empty.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        heap_ = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        gc_.reset(new pelgc::GC(*heap_, pelgc::GCConfig{}));
        CountingHeap::reset();
    }
    void TearDown() override { gc_.reset(); }

    [[nodiscard]] pelgc::GC* gc() { return gc_.get(); }
    [[nodiscard]] pelgc::GCHeap& heap() { return *heap_; }

    // A collected block of 16 bytes, and a value referring to a counted object (the list's stores
    // count counted values through their count word).
    [[nodiscard]] void* block() { return gc_->alloc(16); }
    [[nodiscard]] Counted* counted() { return new (gc_.get()) Counted(); }
    [[nodiscard]] AtomWord objectAtom() { return pointerAtom(counted(), kObjectTag); }

    pelgc::GCHeap* heap_ = nullptr;
    std::unique_ptr<pelgc::GC> gc_;
};

// An integer value: an immediate, never counted or marked.
[[nodiscard]] inline AtomWord intAtom(int64_t value) { return (static_cast<AtomWord>(value) << 3) | 6; }

// Heap aborts write their message to standard output; death tests read standard error.
inline void sendOutputToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }

}  // namespace vexcore::testing
