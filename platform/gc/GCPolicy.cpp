#include "platform/gc/GCPolicy.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/gc/GCConfig.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/Clocks.h"

namespace pelgc {

namespace {

constexpr double kMegabyte = 1048576.0;
constexpr double kPageBytes = 4096.0;
// The share of a slice's allocation budget the mutator gets between the marking slices that catch up
// with the thread stack once the allowance is used up. It applies only to those extra slices past the
// due finish, which the collection rules do not have: every slice they do have keeps its whole budget.
constexpr double kCatchUpBudgetShare = 0.125;

uint64_t now() { return platform::machAbsoluteTime(); }

}  // namespace

int GCPolicy::index(Phase phase) {
    switch (phase) {
        case Phase::collectionStart:
        case Phase::startEnd:
            return 0;
        case Phase::sliceStart:
        case Phase::sliceEnd:
            return 1;
        case Phase::finalMarkStart:
        case Phase::finalMarkEnd:
            return 2;
        case Phase::sweepStart:
        case Phase::collectionEnd:
            return 3;
        case Phase::reapStart:
        case Phase::reapEnd:
            return 4;
    }
    return 0;
}

void GCPolicy::init(const GCConfig& config, const GCHeapSettings& settings, bool incremental, bool alwaysOverdrawn) {
    ticksPerSecond_ = static_cast<double>(platform::tickFrequency());
    initialPages_ = config.initialPages;
    oneMillisecondSlices_ = config.oneMillisecondSlices;
    incremental_ = incremental;
    alwaysOverdrawn_ = alwaysOverdrawn;
    loadFactors_ = settings.loadFactors;
    loadCutoffsMB_ = settings.loadCutoffsMB;
    loadTableSize_ = GCHeapSettings::kLoadTableSize;
    load_ = loadFactors_[0];
    r_ = 1.0 - 1.0 / loadFactors_[0];
    collectionWorkRatio_ = settings.collectionWorkRatio;
    loadCeiling_ = settings.loadCeiling;
    // The first cycle: the initial heap size is the whole allowance.
    allowance_ = initialPages_ * kPageBytes;
    setBudget(incremental_ ? allowance_ * r_ : allowance_);
    remainingAllowance_ = allowance_ - budget_;
    sliceStartBudget_ = budget_;
    wholeSliceBudget_ = budget_;
    if (alwaysOverdrawn_) budget_ = kAlwaysOverdrawn;
}

double GCPolicy::ticksToSeconds(uint64_t ticks) const { return static_cast<double>(ticks) / ticksPerSecond_; }

void GCPolicy::signal(Phase phase) {
    const uint64_t at = now();
    const int interval = index(phase);
    switch (phase) {
        case Phase::collectionStart:
            totals_.exactObjects += current_.exactObjects;
            totals_.rangeCount += current_.rangeCount;
            totals_.pointerFreeObjects += current_.pointerFreeObjects;
            totals_.exactBytes += current_.exactBytes;
            totals_.rangeBytes += current_.rangeBytes;
            totals_.pointerFreeBytes += current_.pointerFreeBytes;
            current_ = {};
            std::fill(std::begin(maxTicksThisCycle_), std::end(maxTicksThisCycle_), 0);
            gcTicksThisCollection_ = 0;
            collectionStartTicks_ = at;
            markingTicks_ = 0;
            [[fallthrough]];
        case Phase::sliceStart:
        case Phase::finalMarkStart:
            markPhaseStartTicks_ = at;
            [[fallthrough]];
        case Phase::sweepStart:
        case Phase::reapStart:
            phaseStartTicks_ = at;
            phaseInProgress_ = true;
            return;
        default:
            break;
    }
    // An end phase: the interval's time goes into its totals.
    if (phaseInProgress_) {
        const uint64_t elapsed = at - phaseStartTicks_;
        totalTicks_[interval] += elapsed;
        maxTicks_[interval] = std::max(maxTicks_[interval], elapsed);
        maxTicksThisCycle_[interval] = std::max(maxTicksThisCycle_[interval], elapsed);
        if (phase != Phase::reapEnd) gcTicksThisCollection_ += elapsed;
    }
    ++counts_[interval];
    phaseInProgress_ = false;
    if (phase == Phase::startEnd || phase == Phase::sliceEnd || phase == Phase::finalMarkEnd) updateMarkRate(at);
    if (phase == Phase::sliceEnd) nextSliceBudget(SliceKind::marking);
}

void GCPolicy::endCollection(double allocatedBytes, bool shrinkable) {
    signal(Phase::collectionEnd);
    collectionEndTicks_ = now();
    lastCollectionTicks_ = collectionEndTicks_ - collectionStartTicks_;
    computeBudget(allocatedBytes, shrinkable);
}

void GCPolicy::updateMarkRate(uint64_t at) {
    markingTicks_ += at - markPhaseStartTicks_;
    markPhaseStartTicks_ = at;
    const double seconds = ticksToSeconds(markingTicks_);
    const double rate = seconds > 0 ? static_cast<double>(current_.bytes()) / seconds : kInitialMarkRate;
    markRate_ = std::max(rate, kMinimumMarkRate);
}

double GCPolicy::targetLoadFactor(double liveBytes) const {
    for (int i = 0; i < loadTableSize_; ++i) {
        if (loadCutoffsMB_[i] > liveBytes / kMegabyte) return loadFactors_[i];
    }
    return loadFactors_[loadTableSize_ - 1];
}

void GCPolicy::computeBudget(double allocatedBytes, bool shrinkable) {
    // 1. The live size; a budget that may not shrink keeps at least the previous one.
    double live = allocatedBytes;
    if (!shrinkable) live = std::max(live, liveSize_);
    liveSize_ = live;
    // 2. The load factor: grows while collecting took too large a share of the time, otherwise moves
    // halfway towards the factor of the heap's size.
    const double target = targetLoadFactor(live);
    if (static_cast<double>(gcTicksThisCollection_) > collectionWorkRatio_ * static_cast<double>(lastCollectionTicks_)) {
        const uint64_t share = lastCollectionTicks_ != 0 ? gcTicksThisCollection_ / lastCollectionTicks_ : 0;
        load_ += std::min((load_ - 1) * static_cast<double>(share + 1), 1.0);
        if (loadCeiling_ != 0) load_ = std::min(load_, target * loadCeiling_);
    } else {
        load_ = (load_ + target) / 2;
    }
    // 3. The allowance of the next cycle, at least what fills the initial heap size.
    allowance_ = std::max(live * (load_ - 1), initialPages_ * kPageBytes - live);
    // 4. The part that may be allocated before marking starts.
    setBudget(incremental_ ? allowance_ * r_ : allowance_);
    sliceStartBudget_ = budget_;
    wholeSliceBudget_ = budget_;
    remainingAllowance_ = allowance_ - budget_;
    if (alwaysOverdrawn_) budget_ = kAlwaysOverdrawn;
}

void GCPolicy::nextSliceBudget(SliceKind kind) {
    // The slice that just ended ran past the due finish: the collector chose it over the finish, which
    // was due then, before its overdraft and its draw below. (A collection's first slice is run by the
    // start of marking, whatever the allowance, and keeps the whole budget.)
    const bool catchingUp = kind == SliceKind::marking && sliceChosenPastDue_ && finishDue();
    sliceChosenPastDue_ = false;
    // An overdraft comes out of the remaining allowance.
    if (budget_ < 0) {
        remainingAllowance_ += budget_;
        budget_ = 0;
    }
    // Enough allocation for the marker to do one slice's worth of work at its measured rate.
    const double d = std::clamp(sliceSeconds() * markRate_ / (load_ / ((load_ - 1) * (1 - r_))), 1.0,
                                static_cast<double>(INT32_MAX));
    remainingAllowance_ -= d;
    setBudget(d);
    wholeSliceBudget_ = budget_;
    // Between the marking slices that catch up with the thread stack the mutator gets only a share of
    // the budget. They come closer together, so that what they mark from the stack is still live at the
    // finish rather than dropped meanwhile (floating garbage, which the next cycle takes for live size
    // and grows its allowance by), and the heap grows little past the allowance. The remaining
    // allowance is still charged whole budgets, and an overdraft still stretches the slice by the
    // whole budget (sliceMillis).
    if (catchingUp) setBudget(d * kCatchUpBudgetShare);
    sliceStartBudget_ = budget_;
    if (alwaysOverdrawn_) budget_ = kAlwaysOverdrawn;
}

void GCPolicy::setBudget(double bytes) {
    budget_ = static_cast<int32_t>(std::clamp(bytes, 1.0, static_cast<double>(INT32_MAX)));
}

bool GCPolicy::charge(std::size_t bytes) {
    const int64_t next = int64_t{budget_} - static_cast<int64_t>(std::min<std::size_t>(bytes, INT32_MAX));
    budget_ = static_cast<int32_t>(std::max<int64_t>(next, INT32_MIN));
    return budget_ < 0;
}

void GCPolicy::credit(std::size_t bytes) {
    const int64_t next = int64_t{budget_} + static_cast<int64_t>(std::min<std::size_t>(bytes, INT32_MAX));
    budget_ = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
}

uint32_t GCPolicy::sliceMillis() const {
    const double wholeSliceMillis = sliceSeconds() * 1000;
    if (oneMillisecondSlices_ || sliceStartBudget_ <= 0) return static_cast<uint32_t>(wholeSliceMillis);
    // The share of the budget the mutator used, then the overdraft counted in whole slice budgets: one
    // piece for every slice but those past the due finish, whose budget is only a share of the whole.
    const double millis = budget_ >= 0
                              ? wholeSliceMillis * (static_cast<double>(sliceStartBudget_) - budget_) / sliceStartBudget_
                              : wholeSliceMillis * (1 - static_cast<double>(budget_) / wholeSliceBudget_);
    return static_cast<uint32_t>(std::clamp(millis, 0.0, static_cast<double>(UINT32_MAX)));
}

double GCPolicy::fraction() const {
    if (allowance_ <= 0) return 1;
    return 1 - std::clamp((remainingAllowance_ + budget_) / allowance_, 0.0, 1.0);
}

void GCPolicy::pagesTaken(std::size_t pages) {
    pagesInUse_ += pages;
    peakPagesInUse_ = std::max(peakPagesInUse_, pagesInUse_);
}

}  // namespace pelgc
