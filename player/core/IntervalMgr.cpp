#include "player/core/IntervalMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gc/GC.h"
#include "player/core/ClockTime.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"

namespace lumio {

IntervalMgr::IntervalMgr(CorePlayer& player) : GCRoot(&player.heap(), this, sizeof(*this), true), player_(player) {}

IntervalMgr::~IntervalMgr() {
    // The player is being destroyed: the timers go without reaching it.
    for (Bucket& bucket : buckets_) {
        const Bucket dropped = std::move(bucket);
        bucket.clear();
    }
}

bool IntervalMgr::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (const Bucket& bucket : buckets_) {
        for (const Entry& entry : bucket) entry.timer->trace(gc);
    }
    return false;
}

int32_t IntervalMgr::keyOf(double id) {
    if (!(id < static_cast<double>(INT32_MAX))) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(id));
}

double IntervalMgr::now() {
    const int32_t reading = player_.getTime();
    if (!clockStarted_) {
        clockStarted_ = true;
        clock_ = static_cast<double>(reading);
    } else {
        // The reading wraps; a step between two readings does not (runs come far more often than every
        // 24 days). A clock that went back leaves the widened clock where it was.
        clock_ += std::max(clockDifference(reading, lastReading_), 0);
    }
    lastReading_ = reading;
    return clock_;
}

double IntervalMgr::nextFrameTime() {
    const double current = now();
    return current + clockDifference(clockReadingOf(player_.nextFrameTime()), lastReading_);
}

double IntervalMgr::rootFrameInterval() const { return player_.content().frameInterval(); }

IntervalMgr::Registration IntervalMgr::addTimer(std::unique_ptr<IntervalTimer> timer) {
    timer->setSerial(runSerial_);
    const int32_t key = keyOf(nextId_);
    Bucket& bucket = buckets_[bucketOf(key)];
    if (std::any_of(bucket.begin(), bucket.end(), [key](const Entry& entry) { return entry.id == key; })) return {};
    const bool fast = timer->isFast();
    bucket.push_back(Entry{key, std::move(timer)});
    const Registration registration{true, nextId_};
    nextId_ += 1;
    if (fast) {
        ++fastCount_;
        if (fastCountFrameInterval_ != rootFrameInterval()) fastCountFrameInterval_ = 0;
    }
    return registration;
}

void IntervalMgr::visitAll(IntervalTimer::RunMode mode) {
    for (Bucket& bucket : buckets_) {
        // Newest first. Timers added while the walk is in this bucket land behind the cursor; removed
        // ones stay linked until the sweep, so the indices stay valid.
        for (std::size_t index = bucket.size(); index > 0; --index) {
            IntervalTimer* timer = bucket[index - 1].timer.get();
            timer->runIfDue(*this, mode);
        }
    }
}

void IntervalMgr::endRun(bool savedIterating) {
    iterating_ = savedIterating;
    busy_ = false;
    player_.setInIntervalCallbacks(false);
    (void)player_.checkQuit();
}

void IntervalMgr::runFrame() {
    if (busy_) return;
    busy_ = true;
    ++runSerial_;
    player_.setInIntervalCallbacks(true);
    const bool savedIterating = std::exchange(iterating_, true);
    visitAll(IntervalTimer::RunMode::kFrame);
    iterating_ = savedIterating;
    sweep();
    endRun(savedIterating);
}

void IntervalMgr::runFastTimers() {
    if (busy_) return;
    busy_ = true;
    player_.setInIntervalCallbacks(true);
    const bool savedIterating = std::exchange(iterating_, true);
    if (fastCountFrameInterval_ != rootFrameInterval()) countFastTimers();
    if (fastCount_ != 0) {
        visitAll(IntervalTimer::RunMode::kBetweenFrames);
        ++runSerial_;
    }
    endRun(savedIterating);
}

void IntervalMgr::countFastTimers() {
    fastCountFrameInterval_ = rootFrameInterval();
    fastCount_ = 0;
    for (const Bucket& bucket : buckets_) {
        for (const Entry& entry : bucket) {
            if (entry.timer->effectiveInterval() < fastCountFrameInterval_) ++fastCount_;
        }
    }
}

void IntervalMgr::sweep() {
    // The removed timers leave the table first and are destroyed after: a timer's destructor may reach
    // its owner, which must find the table whole.
    std::vector<std::unique_ptr<IntervalTimer>> dropped;
    for (Bucket& bucket : buckets_) {
        for (auto entry = bucket.begin(); entry != bucket.end();) {
            if (!entry->timer->isRemoved()) {
                ++entry;
                continue;
            }
            // A completion the timer left pending must not reach it once it is gone.
            player_.cancelDeferredCalls(entry->timer.get());
            if (entry->timer->isFast()) {
                fastCount_ = std::max(fastCount_ - 1, 0);
                if (fastCountFrameInterval_ != rootFrameInterval()) fastCountFrameInterval_ = 0;
            }
            dropped.push_back(std::move(entry->timer));
            entry = bucket.erase(entry);
        }
    }
    dropped.clear();
}

void IntervalMgr::removeOwnedBy(const void* movie) {
    for (const Bucket& bucket : buckets_) {
        for (const Entry& entry : bucket) {
            if (!entry.timer->isOwnedBy(movie)) continue;
            entry.timer->ownerRemoved();
            entry.timer->remove();
        }
    }
    if (!iterating_) sweep();
}

IntervalTimer* IntervalMgr::liveTimer(int32_t id) const {
    if (id < 0) return nullptr;
    for (const Entry& entry : buckets_[bucketOf(id)]) {
        if (entry.id == id) return entry.timer->isRemoved() ? nullptr : entry.timer.get();
    }
    return nullptr;
}

bool IntervalMgr::markRemoved(int32_t id) {
    IntervalTimer* timer = liveTimer(id);
    if (timer == nullptr) return false;
    timer->remove();
    return true;
}

void IntervalMgr::clear() {
    for (const Bucket& bucket : buckets_) {
        for (const Entry& entry : bucket) entry.timer->remove();
    }
    // Inside a run the table stays whole; the run's sweep (or the next per-frame one) destroys them.
    if (iterating_) return;
    sweep();
    fastCount_ = 0;
}

std::size_t IntervalMgr::activeCount() const {
    std::size_t count = 0;
    for (const Bucket& bucket : buckets_) {
        count += static_cast<std::size_t>(std::count_if(
            bucket.begin(), bucket.end(), [](const Entry& entry) { return !entry.timer->isRemoved(); }));
    }
    return count;
}

}  // namespace lumio
