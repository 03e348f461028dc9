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

void AtomMember::releaseDeadPairs(const pelgc::GC& gc, const Atom* words, std::size_t pairCount) {
    // Keys and values each through their own tests: a table's keys are mostly interned names, whose
    // counts are sticky, and its values mostly other kinds; tested in one place, the two kinds in turn
    // defeat the predictor.
    visitDeadWords(gc, [words, pairCount](auto drop) {
        for (std::size_t i = 0; i < pairCount; ++i) {
            drop(words[2 * i]);
            drop(words[2 * i + 1]);
        }
    });
}

void AtomMember::trace(pelgc::GC* gc) const { gc->traceAtom(word_); }

}  // namespace vexcore
