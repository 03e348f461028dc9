#include "vm/core/AtomMember.h"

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

void AtomMember::trace(pelgc::GC* gc) const { gc->traceAtom(word_); }

}  // namespace vexcore
