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

void AtomMember::releaseDead(const pelgc::GC& gc, const Atom* slots, std::size_t count) {
    if (!gc.isSweeping()) {
        for (std::size_t i = 0; i < count; ++i) release(slots[i]);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (isCountedAtom(slots[i])) pelgc::DeadReferenceDrops::drop(gc, countedObject(slots[i]));
    }
}

void AtomMember::trace(pelgc::GC* gc) const { gc->traceAtom(word_); }

}  // namespace vexcore
