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

// The values of dead storage lose their references: their counted ones are a dead object's drops.
template <typename Visit>
[[gnu::always_inline]] inline void visitDeadWords(const pelgc::GC& gc, Visit visit) {
    pelgc::DeadReferenceDrops::run(gc, [&visit](auto drop) {
        visit([&drop](Atom value) {
            if (isCountedAtom(value)) drop(static_cast<pelgc::RCObject*>(atomPointer(value)));
        });
    });
}

}  // namespace

void AtomMember::releaseDead(const pelgc::GC& gc, const Atom* slots, std::size_t count) {
    visitDeadWords(gc, [slots, count](auto drop) {
        for (std::size_t i = 0; i < count; ++i) drop(slots[i]);
    });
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
