// The collection driver of GC: when collections start, how marking proceeds in slices and how the final
// mark hands over to the sweep.

#include <algorithm>
#include <cmath>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"

namespace pelgc {

namespace {

// Mark work between two clock readings.
constexpr std::size_t kEntriesPerStep = 100;
// Under stress: entries per slice and slices per collection, small so that the mutator runs between.
constexpr std::size_t kStressSliceEntries = 16;
constexpr uint32_t kStressSlices = 4;

}  // namespace

void GC::collect(bool scanStack, bool shrinkableBudget) {
    // 1. Never while collection is off, inside a slice or drain, during the sweep or during a reap.
    if (collectionDisabled_ || marker_.nesting() != 0 || sweeping_ || zeroRefTable_.isReaping()) return;
    // 2. Reap first: what counting can free needs no marking.
    zeroRefTable_.reap(scanStack);
    // 3. Mark, finishing a mark in progress, and sweep. A mark whose slices took the thread stack keeps
    // what the stack held then; its marks are dropped and a fresh mark run, so that the collection frees
    // everything that nothing references now. No block awaits its lazy sweep while marking, so clearing
    // the marks turns no object of the last collection into garbage.
    if (marking_ && slicesTookStack_) abandonCollection();
    if (!marking_) beginMarking();
    finishIncrementalMark(scanStack, shrinkableBudget);
    // 4. No block is left waiting for a lazy sweep.
    finishLazySweep();
    policy_.clearCollectionRequest();
}

void GC::collectionWork(uint32_t) {
    if (collectionDisabled_) return;
    const uint64_t startTicks = platform::machAbsoluteTime();
    const uint64_t startMicros = stress_ ? platform::realMonotonicMicros() : 0;
    if (!incremental_) {
        collect(true, true);
    } else if (!sweeping_ && !zeroRefTable_.isReaping() && marker_.nesting() == 0) {
        // The final mark takes the roots, the barrier work left over and what the mutator made since
        // the last slice caught up with the thread stack; until a slice has done so, and while work is
        // queued on the mark stack, slices run first, until those slices have drawn a whole further
        // allowance past the due finish (the policy's finishOverdue).
        const bool caughtUp = stackCaughtUp_ && marker_.markStackEmpty();
        const bool finishDue = stress_ ? slicesThisCollection_ >= kStressSlices
                                       : policy_.finishDue() && (caughtUp || policy_.finishOverdue());
        if (!marking_) {
            // Blocks still awaiting their lazy sweep are swept in slices before marking may start.
            if (lazySweepSlice()) {
                startIncrementalMark();
            } else {
                policy_.endSweepSlice();
            }
        } else if (finishDue) {
            finishIncrementalMark(true, true);
        } else {
            incrementalMarkSlice();
        }
    }
    longestWorkTicks_ = std::max(longestWorkTicks_, platform::machAbsoluteTime() - startTicks);
    if (stress_) {
        const uint64_t micros = platform::realMonotonicMicros() - startMicros;
        stressWorkMicros_.store(stressWorkMicros_.load(std::memory_order_relaxed) + micros, std::memory_order_relaxed);
    }
}

void GC::noteBarrierTrap() {
    if (markStallNoted_ || sweeping_ || !policy_.barrierStallsMark()) return;
    markStallNoted_ = true;
    forEachObserver([](GCObserver& observer) { observer.markStalled(); });
}

void GC::stalledMarkWork() {
    markStallNoted_ = false;
    if (!marking_ || collectionDisabled_ || sweeping_ || zeroRefTable_.isReaping() || marker_.nesting() != 0) return;
    const uint64_t startTicks = platform::machAbsoluteTime();
    incrementalMarkSlice();
    if (marker_.markStackEmpty() && !marker_.overflowed()) finishIncrementalMark(true, true);
    longestWorkTicks_ = std::max(longestWorkTicks_, platform::machAbsoluteTime() - startTicks);
}

void GC::startIncrementalMark() {
    beginMarking();
    if (incremental_) incrementalMarkSlice();
}

void GC::beginMarking() {
    policy_.signal(GCPolicy::Phase::collectionStart);
    slicesThisCollection_ = 0;
    slicesTookStack_ = false;
    stackCaughtUp_ = false;
    marking_ = true;
    markStallNoted_ = false;
    // No block may hold unmarked garbage of the last collection when marking starts.
    finishLazySweep();
    // Permanent objects that stores were made into are scanned; the others hold permanent objects only.
    queuePermanentScans();
    // Roots: the root list now; the stacks at the final mark.
    if (incremental_) marker_.markRoots(false, 0);
    policy_.signal(GCPolicy::Phase::startEnd);
}

void GC::incrementalMarkSlice() {
    const uint32_t millis = policy_.sliceMillis();
    ++slicesThisCollection_;
    marker_.raiseNesting();
    policy_.signal(GCPolicy::Phase::sliceStart);
    const uint64_t startTicks = platform::machAbsoluteTime();
    const uint64_t sliceTicks = uint64_t{millis} * platform::tickFrequency() / 1000;
    const uint64_t objectsBefore = policy_.markCounts().objects();
    const uint64_t bytesBefore = policy_.markCounts().bytes();
    // 1. Drain in steps until the slice time has passed. Whenever the mark stack runs dry it takes the
    // barrier's work. Once the cycle's allowance is used up it also takes, once a slice, the objects the
    // thread stack holds: what the final mark then finds white on the stack is only what the mutator
    // made since the last slice. Earlier in the cycle the stack is left alone, so that what it holds
    // for a moment is not kept alive as floating garbage. Under stress the last slice before the
    // finish takes it.
    const bool catchUpWithStack = stress_ ? slicesThisCollection_ >= kStressSlices : policy_.finishDue();
    bool stackQueued = false;
    bool drained = false;
    for (;;) {
        if (marker_.markStackEmpty()) marker_.takeBarrierWork();
        if (marker_.markStackEmpty() && catchUpWithStack && !stackQueued) {
            marker_.queueThreadStack();
            stackQueued = slicesTookStack_ = true;
        }
        if (marker_.markStackEmpty()) break;
        marker_.drain(stress_ ? kStressSliceEntries : kEntriesPerStep);
        drained = true;
        if (stress_ || platform::machAbsoluteTime() - startTicks >= sliceTicks) break;
    }
    stackCaughtUp_ = stackQueued && marker_.markStackEmpty();
    // Any slice but the first of a collection was chosen by collectionWork, over a finish not yet due
    // or due but waiting for the catch-up.
    policy_.setSliceChosenPastDue(slicesThisCollection_ > 1);
    policy_.signal(GCPolicy::Phase::sliceEnd);
    marker_.lowerNesting();
    // 2. What this slice did.
    if (drained && memoryStatistics()) {
        const double sliceMillis = millisSince(startTicks);
        const uint64_t kilobytes = (policy_.markCounts().bytes() - bytesBefore) >> 10;
        const double megabytesPerSecond = sliceMillis > 0 ? static_cast<double>(kilobytes) / sliceMillis : 0;
        logMemoryLine("[mem] mark(%d) %d objects (%d kb %d mb/s) in %.2f millis (%.4f s)\n",
                      static_cast<int>(slicesThisCollection_),
                      static_cast<int>(policy_.markCounts().objects() - objectsBefore), static_cast<int>(kilobytes),
                      static_cast<int>(megabytesPerSecond), sliceMillis, secondsSinceCreation());
    }
}

void GC::finishIncrementalMark(bool scanStack, bool shrinkableBudget) {
    if (zeroRefTable_.isReaping()) return;
    const uint64_t finishStart = platform::machAbsoluteTime();
    // 1. Everything queued so far, until no push has failed.
    marker_.drain();
    while (marker_.overflowed()) {
        marker_.clearOverflow();
        marker_.rescanMarked();
        marker_.moveBarrierStack();
        marker_.drain();
    }
    markEndTicks_ = platform::machAbsoluteTime();
    policy_.signal(GCPolicy::Phase::finalMarkStart);
    // 2. What slices found on the thread stack, barrier work, the roots again, then the scratch stacks and
    // the thread stack.
    marker_.rescanStackObjects();
    marker_.moveBarrierStack();
    marker_.markRoots(false, 0);
    markUntilNoOverflow(scanStack);
    // Every reachable object is now black: the stacks are empty and nothing grey is left.
    forEachRoot([](GCRoot& root) { root.pendingDone_ = nullptr; });
    marker_.clearStacks();
    zeroRefTable_.releaseSpareSegments();
    if (verifyAfterMark_ && verifyMarking() != 0) consistencyAbort("marking left reachable objects unmarked");
    policy_.signal(GCPolicy::Phase::finalMarkEnd);
    // 3. The sweep, and the budget of the next cycle: sized by the live objects a mark scans (the
    // permanent ones left out) and the external memory.
    policy_.signal(GCPolicy::Phase::sweepStart);
    sweep();
    const std::size_t allocated = bytesAllocated();
    const std::size_t liveBytes = allocated - std::min(permanentBytes_, allocated) + policy_.externalBytes();
    policy_.endCollection(static_cast<double>(liveBytes), shrinkableBudget);
    longestFinishTicks_ = std::max(longestFinishTicks_, platform::machAbsoluteTime() - finishStart);
}

void GC::markUntilNoOverflow(bool scanStack) {
    for (bool firstRound = true;; firstRound = false) {
        // A root range whose continuation could not be pushed is scanned again in later rounds.
        if (!firstRound) marker_.markRoots(false, 0);
        marker_.markRoots(false, 1);
        if (scanStack) {
            marker_.scanThreadStack();
        } else {
            marker_.drain();
        }
        if (!marker_.overflowed()) return;
        marker_.clearOverflow();
        marker_.rescanMarked();
        marker_.moveBarrierStack();
    }
}

void GC::collectIfImminent(double imminence) {
    if (std::isnan(imminence)) {
        collect(true, false);
        return;
    }
    if (policy_.fraction() > std::clamp(imminence, 0.25, 1.0)) collect(true, false);
}

void GC::addExternalMemory(std::size_t bytes, int kind) {
    if (kind == kExternalByteArrays || kind == kExternalOtherStorage) externalMemory_[kind] += bytes;
    policy_.addExternal(bytes);
    if (policy_.charge(bytes)) collectionWork(static_cast<uint32_t>(bytes));
}

void GC::removeExternalMemory(std::size_t bytes, int kind) {
    if (kind == kExternalByteArrays || kind == kExternalOtherStorage) {
        externalMemory_[kind] -= std::min(bytes, externalMemory_[kind]);
    }
    policy_.removeExternal(bytes);
    policy_.credit(bytes);
}

}  // namespace pelgc
