#pragma once

#include <array>
#include <cstdint>

namespace pelgc {
class GC;
}

namespace lumio {

class CorePlayer;
class IntervalMgr;
class SecurityContext;

// One millisecond timer of a player's interval manager, fired on the player's thread at frames and, for
// timers faster than frames, between them. A timer knows its interval, the movie that made it and how
// to fire; the manager gives it an id and destroys it at the sweep after it was removed. Subclasses say
// what firing does; they stop the timer by calling remove(), never by deleting it.
//
// With the player's LimitFramerate setting no timer fires more often than 60 times a second: its
// effective interval is at least one 60 Hz tick, and a timer faster than the frame rate fires on the
// 60 Hz grid (or at the next frame when that is the grid point), following a 32-tick firing pattern.
class IntervalTimer {
public:
    // One tick of the 60 Hz grid, in milliseconds; ticks are numbered by time x kTicksPerMs, truncated.
    static constexpr double kTickMs = 1000.0 / 60.0;
    static constexpr double kTicksPerMs = 0.06;
    static constexpr int32_t kPatternTicks = 32;

    // Which run visits the timer: the per-frame run, or the run between frames that serves fast timers.
    enum class RunMode : uint8_t { kFrame = 0, kBetweenFrames = 1 };

    // Builds the firing pattern and starts the first period now (the player's interval clock).
    // interval is in milliseconds; zero and negative intervals are kept as they are. owner is the movie
    // that made the timer (only compared, never followed), or null.
    IntervalTimer(CorePlayer& player, bool repeat, const void* owner, SecurityContext* securityContext,
                  double interval);
    virtual ~IntervalTimer() = default;
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    // Reports the collected values the timer holds to the collector; the base holds none.
    virtual void trace(pelgc::GC* gc) { (void)gc; }
    virtual void fire() = 0;
    // Before a due check: a timer whose target went removes itself here.
    virtual void checkTarget() {}
    // The player finished a call this timer left pending while it waited modally.
    virtual void completeDeferredCall() {}
    // The owner movie is going: the manager removes the timer right after this.
    virtual void ownerRemoved() {}

    // When the timer is next due (ms on the interval clock).
    [[nodiscard]] double nextDueTime() const;
    // Starts the next period: from now the first time, else from the due time, resynchronised to the
    // old phase when the timer is more than two intervals off (so that it never fires a burst).
    void reschedule();
    // One visit of a run: fires the timer when it is live, served by this run and due.
    void runIfDue(const IntervalMgr& manager, RunMode mode);

    // The interval with the 60 Hz floor when LimitFramerate is set.
    [[nodiscard]] double effectiveInterval() const;
    // Faster than the frames of the player's root movie.
    [[nodiscard]] bool isFast() const;

    [[nodiscard]] double interval() const { return interval_; }
    [[nodiscard]] CorePlayer& player() const { return player_; }
    [[nodiscard]] bool isOwnedBy(const void* movie) const { return hiddenOwner_ == hide(movie); }
    [[nodiscard]] SecurityContext* securityContext() const { return securityContext_; }
    [[nodiscard]] bool repeats() const { return repeat_; }
    [[nodiscard]] double lastFire() const { return lastFire_; }
    [[nodiscard]] int32_t serial() const { return serial_; }
    void setSerial(int32_t serial) { serial_ = serial; }
    // A removed timer never fires again; the manager destroys it at its next sweep.
    void remove() { removed_ = true; }
    [[nodiscard]] bool isRemoved() const { return removed_; }
    // Whether a firing falls in each of the 32 ticks the pattern covers.
    [[nodiscard]] const std::array<uint8_t, kPatternTicks>& firingPattern() const { return pattern_; }

private:
    // The owner is kept with its bits inverted, so that nothing scanning memory for pointers takes it for
    // a reference that keeps the movie alive.
    [[nodiscard]] static uintptr_t hide(const void* movie) { return ~reinterpret_cast<uintptr_t>(movie); }
    void buildFiringPattern();
    // Places the next firing of a fast timer on the 60 Hz grid after lastFire.
    void placeOnGrid();

    const double interval_;
    CorePlayer& player_;
    const uintptr_t hiddenOwner_;
    double lastFire_ = 0;
    bool removed_ = false;
    const bool repeat_;
    SecurityContext* const securityContext_;
    int32_t serial_ = 0;
    std::array<uint8_t, kPatternTicks> pattern_{};
    double gridTime_ = 0;
    bool gridIsFrame_ = false;
    bool scheduled_ = false;
};

}  // namespace lumio
