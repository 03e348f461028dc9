#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "player/core/IntervalTimer.h"

namespace lumio {

class CorePlayer;

// The player's scheduler of millisecond timers (script intervals and timeouts, engine timers), run on
// the player's thread: once per frame for every timer, and between frames for the timers faster than
// frames. Every timer gets an id that is never reused.
//
// The id table has 127 buckets (bucket = id mod 127); a run walks the buckets in order and each bucket
// from its newest timer to its oldest, so that with fewer than 127 live ids timers fire in ascending id
// order, and 128 fires before 1. While a run walks the table, timers are only marked removed; they are
// unlinked and destroyed by the sweep at the end of the next per-frame run. The manager is an exact root
// of the player's collector that traces what its timers hold.
//
// Times are on the interval clock: the player's 32-bit millisecond clock widened, so that no delay,
// however long, wraps round to an early tick.
class IntervalMgr final : public pelgc::GCRoot {
public:
    static constexpr int32_t kBucketCount = 127;

    struct Registration {
        bool added = false;
        // The timer's id; 0 when it was not registered.
        double id = 0;
    };

    explicit IntervalMgr(CorePlayer& player);
    ~IntervalMgr() override;
    IntervalMgr(const IntervalMgr&) = delete;
    IntervalMgr& operator=(const IntervalMgr&) = delete;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Registers the timer under the next id. Fails (the timer is destroyed, the id 0) only when that id
    // is still taken, which can happen once the ids pass the 32-bit range.
    Registration addTimer(std::unique_ptr<IntervalTimer> timer);
    // The per-frame run: every live timer that is due fires, then the removed ones are swept.
    void runFrame();
    // The run between frames: the due timers whose effective interval is at most the frame interval
    // fire. It returns at once while there are no fast timers, and never sweeps.
    void runFastTimers();
    // Removes every timer of the movie (each learns of it first); they are swept at once unless a run
    // walks the table.
    void removeOwnedBy(const void* movie);
    // The live (not removed) timer of an id, or null.
    [[nodiscard]] IntervalTimer* liveTimer(int32_t id) const;
    // Marks the timer of the id removed; false when there is no live timer of that id.
    bool markRemoved(int32_t id);
    // Drops every timer (content reset, shutdown). Inside a run they are removed and go at its sweep.
    void clear();

    // The interval clock now, and the player's next frame time on it.
    [[nodiscard]] double now();
    [[nodiscard]] double nextFrameTime();
    // The frame interval (ms) of the player's root movie.
    [[nodiscard]] double rootFrameInterval() const;
    [[nodiscard]] int32_t runSerial() const { return runSerial_; }
    // Timers not yet removed.
    [[nodiscard]] std::size_t activeCount() const;
    // The number of fast timers as last counted (removed ones included until their sweep).
    [[nodiscard]] int32_t fastCount() const { return fastCount_; }
    // The id the next timer gets.
    [[nodiscard]] double nextId() const { return nextId_; }

private:
    struct Entry {
        int32_t id;
        std::unique_ptr<IntervalTimer> timer;
    };
    using Bucket = std::vector<Entry>;

    // The key an id is filed under: the id as a 32-bit integer, saturating.
    [[nodiscard]] static int32_t keyOf(double id);
    [[nodiscard]] static std::size_t bucketOf(int32_t key) { return static_cast<std::size_t>(key % kBucketCount); }
    // Visits every timer in the walk order; a timer added meanwhile is visited when its bucket is still
    // ahead.
    void visitAll(IntervalTimer::RunMode mode);
    // The frame interval changed since the fast timers were counted: count them again.
    void countFastTimers();
    // Unlinks and destroys the removed timers.
    void sweep();
    // What both runs do after the walk: the player's in-timer-run flag clears and a quit that came
    // meanwhile goes ahead.
    void endRun(bool savedIterating);

    CorePlayer& player_;
    std::array<Bucket, kBucketCount> buckets_;
    double nextId_ = 1;
    int32_t fastCount_ = 0;
    double fastCountFrameInterval_ = 0;
    int32_t runSerial_ = 0;
    bool iterating_ = false;
    bool busy_ = false;
    // The widened clock: the first reading, plus every forward step since.
    double clock_ = 0;
    int32_t lastReading_ = 0;
    bool clockStarted_ = false;
};

}  // namespace lumio
