#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

struct GCConfig;
struct GCHeapSettings;

// When collection work runs and how much of it. Every collected allocation and every byte of external
// memory is charged against the allocation budget; when the budget runs out the collector starts a
// collection, runs one mark slice or finishes the collection. After each collection the next budget is
// sized from the live size and a load factor L that follows the heap size and the share of time spent
// collecting: the mutator may allocate W = live × (L - 1) bytes in a cycle, the first W × R before
// marking starts and the rest, slice by slice, while it runs (R = 1 - 1 / the first load factor).
//
// It also keeps the timing of every phase, the marked-object counts, the pages the collector holds and
// the flag by which any subsystem asks for a full collection at the next opportunity.
class GCPolicy {
public:
    // Begin and end of each timed interval.
    enum class Phase {
        collectionStart,
        startEnd,
        sliceStart,
        sliceEnd,
        finalMarkStart,
        finalMarkEnd,
        sweepStart,
        collectionEnd,
        reapStart,
        reapEnd,
    };

    // What marking counts, per collection.
    struct MarkCounts {
        uint32_t exactObjects = 0;
        uint32_t rangeCount = 0;
        uint32_t pointerFreeObjects = 0;
        uint64_t exactBytes = 0;
        uint64_t rangeBytes = 0;
        uint64_t pointerFreeBytes = 0;

        [[nodiscard]] uint64_t objects() const { return uint64_t{exactObjects} + rangeCount + pointerFreeObjects; }
        [[nodiscard]] uint64_t bytes() const { return exactBytes + rangeBytes + pointerFreeBytes; }
    };

    // The budget every allocation of a greedy or stressed collector finds overdrawn.
    static constexpr int32_t kAlwaysOverdrawn = -1073741823;
    static constexpr double kSliceSeconds = 0.005;
    static constexpr double kInitialMarkRate = 104857600.0;
    static constexpr double kMinimumMarkRate = 10485760.0;
    static constexpr uint32_t kStalledMarkTraps = 64;

    void init(const GCConfig& config, const GCHeapSettings& settings, bool incremental, bool alwaysOverdrawn);

    // Phase bookkeeping; collection-end also sizes the next budget from the bytes allocated (live
    // objects plus external memory) and, when the budget may not shrink, the previous live size.
    void signal(Phase phase);
    void endCollection(double allocatedBytes, bool shrinkable);
    // Forgets a phase that an out-of-memory abort cut short.
    void resetPhase() { phaseInProgress_ = false; }

    // The remaining allocation budget that every allocation subtracts from.
    [[nodiscard]] int32_t& budget() { return budget_; }
    // Charges or credits bytes; answers true when the budget went negative.
    [[nodiscard]] bool charge(std::size_t bytes);
    void credit(std::size_t bytes);

    // Milliseconds for the next mark slice: the whole slice (5, or 1 with one-millisecond slices) when
    // the mutator used exactly its slice budget, less when it used less, and a whole slice more for
    // every whole slice budget it overdrew; one-millisecond slices never stretch or shrink.
    [[nodiscard]] uint32_t sliceMillis() const;
    // A write barrier turned a marked container grey again while marking runs: true once that has
    // happened kStalledMarkTraps times in a row with nothing charged to the budget in between, the
    // mutator storing without allocating, so that no allocation will bring the mark's next slice.
    [[nodiscard]] bool barrierStallsMark() {
        // Under stress every allocation runs collection work and the budget stays overdrawn.
        if (alwaysOverdrawn_) return false;
        if (budget_ != trapRunBudget_) {
            trapRunBudget_ = budget_;
            trapRun_ = 0;
        }
        return ++trapRun_ >= kStalledMarkTraps;
    }
    // The allowance of this cycle is used up: time to finish the collection.
    [[nodiscard]] bool finishDue() const { return remainingAllowance_ <= 0; }
    // The slices past the due finish have drawn a whole further allowance from it (after W / d of them,
    // d the slice budget, while the mutator got only a share of d between them, plus any overdraft): the
    // finish may wait no longer for queued mark work to be drained in slices.
    [[nodiscard]] bool finishOverdue() const { return remainingAllowance_ <= -allowance_; }
    // After a slice of lazy sweeping before marking starts: the mutator's next allocation budget, drawn
    // from the remaining allowance like a mark slice's and always the whole slice budget.
    void endSweepSlice() { nextSliceBudget(SliceKind::sweeping); }
    // Tells the slice end that follows whether its slice was one the collector chose over a due finish
    // (a catch-up slice) rather than the first slice of a collection: only those get the share.
    void setSliceChosenPastDue(bool chosen) { sliceChosenPastDue_ = chosen; }
    // How far the mutator has come towards the end of the current cycle, 0 to 1.
    [[nodiscard]] double fraction() const;
    void setInitialPages(uint32_t pages) { initialPages_ = pages; }

    MarkCounts& markCounts() { return current_; }
    [[nodiscard]] const MarkCounts& markCounts() const { return current_; }
    [[nodiscard]] const MarkCounts& markTotals() const { return totals_; }

    void pagesTaken(std::size_t pages);
    void pagesReturned(std::size_t pages) { pagesInUse_ -= pages; }
    [[nodiscard]] std::size_t pagesInUse() const { return pagesInUse_; }
    [[nodiscard]] std::size_t peakPagesInUse() const { return peakPagesInUse_; }

    void addExternal(std::size_t bytes) { externalBytes_ += bytes; }
    void removeExternal(std::size_t bytes) { externalBytes_ -= bytes < externalBytes_ ? bytes : externalBytes_; }
    [[nodiscard]] std::size_t externalBytes() const { return externalBytes_; }

    // The request for a full collection at the next opportunity.
    void requestCollection() { collectionRequested_ = true; }
    void clearCollectionRequest() { collectionRequested_ = false; }
    [[nodiscard]] bool collectionRequested() const { return collectionRequested_; }

    [[nodiscard]] uint32_t slices() const { return counts_[index(Phase::sliceStart)]; }
    [[nodiscard]] uint32_t collections() const { return counts_[index(Phase::collectionEnd)]; }
    [[nodiscard]] uint32_t reaps() const { return counts_[index(Phase::reapEnd)]; }
    [[nodiscard]] double loadFactor() const { return load_; }
    [[nodiscard]] double liveSize() const { return liveSize_; }
    [[nodiscard]] double markRate() const { return markRate_; }
    // Longest interval of a phase, in clock ticks, over the whole life of the collector.
    [[nodiscard]] uint64_t maxTicks(Phase begin) const { return maxTicks_[index(begin)]; }

private:
    static constexpr int kIntervals = 5;
    [[nodiscard]] static int index(Phase phase);
    [[nodiscard]] double ticksToSeconds(uint64_t ticks) const;
    void updateMarkRate(uint64_t now);
    void computeBudget(double allocatedBytes, bool shrinkable);
    enum class SliceKind { marking, sweeping };
    void nextSliceBudget(SliceKind kind);
    void setBudget(double bytes);
    [[nodiscard]] double targetLoadFactor(double liveBytes) const;
    // How long a mark slice runs when it drains for its whole time: what one slice budget is sized by.
    [[nodiscard]] double sliceSeconds() const { return oneMillisecondSlices_ ? 0.001 : kSliceSeconds; }

    // Per interval (start, slice, final mark, sweep and end, reap): totals, maxima and counts.
    uint64_t totalTicks_[kIntervals] = {};
    uint64_t maxTicks_[kIntervals] = {};
    uint64_t maxTicksThisCycle_[kIntervals] = {};
    uint32_t counts_[kIntervals] = {};
    uint64_t gcTicksThisCollection_ = 0;
    uint64_t lastCollectionTicks_ = 0;
    uint64_t collectionStartTicks_ = 0;
    uint64_t collectionEndTicks_ = 0;
    uint64_t phaseStartTicks_ = 0;
    bool phaseInProgress_ = false;

    std::size_t pagesInUse_ = 0;
    std::size_t peakPagesInUse_ = 0;
    std::size_t externalBytes_ = 0;
    MarkCounts current_;
    MarkCounts totals_;

    uint32_t initialPages_ = 0;
    bool collectionRequested_ = false;
    bool incremental_ = true;
    bool alwaysOverdrawn_ = false;
    bool oneMillisecondSlices_ = false;
    double ticksPerSecond_ = 1;

    // Pacing: target slice length T, marking rate (bytes per second), load factors.
    double markRate_ = kInitialMarkRate;
    const double* loadFactors_ = nullptr;
    const double* loadCutoffsMB_ = nullptr;
    int loadTableSize_ = 0;
    double load_ = 2.5;
    double r_ = 0.6;
    double collectionWorkRatio_ = 0.25;
    double loadCeiling_ = 1.15;
    double liveSize_ = 0;
    double allowance_ = 0;  // W of the current cycle
    double remainingAllowance_ = 0;
    int32_t sliceStartBudget_ = 1;  // what the mutator got before this slice
    int32_t wholeSliceBudget_ = 1;  // d, of which slices past the due finish get only a share
    bool sliceChosenPastDue_ = false;
    int32_t budget_ = 0;
    // The budget when barrierStallsMark's current run of barrier traps began, and the run's length.
    int32_t trapRunBudget_ = 0;
    uint32_t trapRun_ = 0;
    uint64_t markPhaseStartTicks_ = 0;
    uint64_t markingTicks_ = 0;
};

}  // namespace pelgc
