#pragma once

#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

// The counted references that the destructors of dead objects drop. While a sweep finalizes, a drop
// from an object the sweep finalizes too, later or already, is left out (its count no longer matters):
// one in a block the sweep frees whole (GC::deadBlocks) without a look at the referent's block, any
// other by its block's bits (GC::dropIsMootInSweep). The others are queued and made in batches whose referents are loaded
// ahead: dead objects point across the heap, and a drop made at once waits on its referent's memory.
// A referent finalized after its drop was queued has a cleared count word, which the drop leaves alone.
// Outside a sweep (in a reap, which frees what falls to zero on its way) a drop is made at once. The
// queue belongs to the thread, as a collector does: one sweep at a time runs on it.
class DeadReferenceDrops {
public:
    // A reference to referent dropped by the destructor of a dead object of gc, alone: the destructors'
    // runs of drops test the sweep once and go through InSweep.
    static void drop(const GC& gc, RCObject* referent) {
        run(gc, [referent](auto dropOne) { dropOne(referent); });
    }

    // The drops of a run that knows a sweep runs (a dead object's slots, a dead table's words, after one
    // test of isSweeping): drop's sweep half, with the queue's count held in a register for the whole
    // run instead of loaded and stored at each drop. One run at a time, on the sweep's thread.
    class InSweep {
    public:
        explicit InSweep(const GC& gc) : gc_(gc), deadBlocks_(gc.deadBlocks().view()), count_(queue_.count) {}
        ~InSweep() { queue_.count = count_; }
        InSweep(const InSweep&) = delete;
        InSweep& operator=(const InSweep&) = delete;

        void drop(RCObject* referent) {
            // Most referents of dead objects lie in blocks that die whole: those drops end here, on a
            // map that stays in the cache, where the block's bits would wait on its header.
            if (deadBlocks_.holds(referent)) return;
            // The referent is written at the queue's end either way and counted in only when its drop
            // matters: whether it does follows no pattern, and a branch on it mispredicts often.
            queue_.referents[count_] = referent;
            count_ += gc_.dropIsMootWhileSweeping(referent) ? 0 : 1;
            if (count_ == kBatch) [[unlikely]] {
                queue_.count = count_;
                makeQueued();
                count_ = 0;
            }
        }

    private:
        const GC& gc_;
        const DeadBlockMap::View deadBlocks_;
        uint32_t count_;
    };
    // Runs visit(drop), which calls drop with each counted referent of a dead object's run of references
    // (its slots, a dead table's words): the drops are InSweep's when a sweep runs (tested once for the
    // whole run), made at once otherwise. Inline, so that each drop is the loop's own code.
    template <typename Visit>
    [[gnu::always_inline]] static void run(const GC& gc, Visit visit) {
        if (gc.isSweeping()) {
            InSweep drops(gc);
            visit([&drops](RCObject* referent) { drops.drop(referent); });
        } else {
            visit([](RCObject* referent) { RCObject::decrementRefInline(referent); });
        }
    }
    // Makes the queued drops: the sweep calls it once its destructors have run, before it releases the
    // dead blocks.
    static void makeQueued();
    // Forgets the drops a sweep that an out-of-memory abort cut short left queued: their referents keep
    // a count too many, and marking decides them. The sweep calls it before its first destructor.
    static void forgetQueued() { queue_.count = 0; }

private:
    static constexpr uint32_t kBatch = 256;
    struct Queue {
        RCObject* referents[kBatch] = {};
        uint32_t count = 0;
    };
    // Constant-initialised, so that the inline drop reaches it without a thread-local init call.
    static constinit thread_local Queue queue_;
};

inline constinit thread_local DeadReferenceDrops::Queue DeadReferenceDrops::queue_;

}  // namespace pelgc
