#include "vm/core/AtomMember.h"

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/GC.h"

namespace vexcore {

void AtomMember::set(pelgc::GC* gc, Atom value) {
    // The new value gains its reference before the old one loses its own, so that storing the value
    // the field already holds never lets its count touch zero.
    retain(value);
    const Atom old = word_;
    if (carriesPointer(value)) gc->writeBarrierTrapAddress(&word_);
    word_ = value;
    release(old);
}

namespace {

// A value of dead storage loses its reference: at once outside a sweep, as a dead object's drop in one.
template <bool kInSweep>
[[gnu::always_inline]] inline void dropDead(const pelgc::GC& gc, Atom value) {
    if constexpr (kInSweep) {
        if (isCountedAtom(value)) pelgc::DeadReferenceDrops::drop(gc, static_cast<pelgc::RCObject*>(atomPointer(value)));
    } else {
        AtomMember::release(value);
    }
}

template <bool kInSweep>
void dropDeadSlots(const pelgc::GC& gc, const Atom* slots, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) dropDead<kInSweep>(gc, slots[i]);
}

// Keys and values each through their own tests: a table's keys are mostly interned names, whose counts
// are sticky, and its values mostly other kinds; tested in one place, the two kinds in turn defeat the
// predictor.
template <bool kInSweep>
void dropDeadPairs(const pelgc::GC& gc, const Atom* words, std::size_t pairCount) {
    for (std::size_t i = 0; i < pairCount; ++i) {
        dropDead<kInSweep>(gc, words[2 * i]);
        dropDead<kInSweep>(gc, words[2 * i + 1]);
    }
}

}  // namespace

void AtomMember::releaseDead(const pelgc::GC& gc, const Atom* slots, std::size_t count) {
    if (gc.isSweeping()) {
        dropDeadSlots<true>(gc, slots, count);
    } else {
        dropDeadSlots<false>(gc, slots, count);
    }
}

void AtomMember::releaseDeadPairs(const pelgc::GC& gc, const Atom* words, std::size_t pairCount) {
    if (gc.isSweeping()) {
        dropDeadPairs<true>(gc, words, pairCount);
    } else {
        dropDeadPairs<false>(gc, words, pairCount);
    }
}

void AtomMember::trace(pelgc::GC* gc) const { gc->traceAtom(word_); }

}  // namespace vexcore
