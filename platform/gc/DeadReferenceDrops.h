#pragma once

namespace pelgc {

class GC;
class RCObject;

// The counted references that the destructors of dead objects drop. While a sweep finalizes, a drop
// from an object the sweep finalizes too is left out (its count no longer matters), and the others are
// queued and made in batches whose referents are loaded ahead: dead objects point across the heap,
// and a drop made at once waits on its referent's memory. A referent finalized before its drop is made
// has a cleared count word, which the drop leaves alone. Outside a sweep (in a reap, which frees what
// falls to zero on its way) a drop is made at once. The queue belongs to the thread, as a collector
// does: one sweep at a time runs on it.
class DeadReferenceDrops {
public:
    // A reference to referent dropped by the destructor of a dead object of gc.
    static void drop(const GC& gc, RCObject* referent);
    // Makes the queued drops: the sweep calls it once its destructors have run, before it releases the
    // dead blocks.
    static void makeQueued();
    // Forgets the drops a sweep that an out-of-memory abort cut short left queued: their referents keep
    // a count too many, and marking decides them. The sweep calls it before its first destructor.
    static void forgetQueued();
};

}  // namespace pelgc
