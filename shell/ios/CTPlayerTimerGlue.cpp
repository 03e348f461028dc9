/*
 * Drives a player's frames and message servicing from repeating timers on the player's run loop.
 * Starting either timer drops the old one and remembers the loop, which cancel needs later. The
 * timer callbacks hold a bare this, so the destructor has to stop both.
 */
#include "shell/ios/CTPlayerTimerGlue.h"

#include "player/core/ASyncManager.h"
#include "player/core/ClockTime.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"

namespace ios {

CTPlayerTimerGlue::~CTPlayerTimerGlue() {
    stopPlayTimer();
    stopNetworkTimer();
}

void CTPlayerTimerGlue::cancel(std::optional<host::RunLoop::TimerId>& timer) {
    if (timer && timerLoop_ != nullptr) timerLoop_->cancelTimer(*timer);
    timer.reset();
}

bool CTPlayerTimerGlue::startPlayTimer(int32_t ms) {
    // Cancelled before the loop is looked up, so a false return leaves no play timer running.
    cancel(playTimer_);
    host::RunLoop* loop = player_.runLoop();
    if (loop == nullptr) return false;
    timerLoop_ = loop;
    // Zero and negative periods become 1 ms. Widening comes before the multiplication: 3000 ms
    // gives 3,000,000,000 ns, which int32_t could not hold.
    const uint64_t interval = static_cast<uint64_t>(ms > 0 ? ms : 1) * 1'000'000;
    playTimer_ = loop->scheduleTimer(interval, interval, [this] { doPlay(); });
    return true;
}

bool CTPlayerTimerGlue::startNetworkTimer() {
    cancel(networkTimer_);
    host::RunLoop* loop = player_.runLoop();
    if (loop == nullptr) return false;
    timerLoop_ = loop;
    networkTimer_ = loop->scheduleTimer(kNetworkIntervalNanos, kNetworkIntervalNanos, [this] { doNetwork(); });
    return true;
}

void CTPlayerTimerGlue::stopPlayTimer() { cancel(playTimer_); }

void CTPlayerTimerGlue::stopNetworkTimer() { cancel(networkTimer_); }

void CTPlayerTimerGlue::killTimers() {
    timersKilled_ = true;
    stopNetworkTimer();
    stopPlayTimer();
}

void CTPlayerTimerGlue::doPlay() {
    if (timersKilled_) return;
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([&] {
        // Read before the frame runs, so intervals go from start to start: frames at 100 and 133
        // add 33 and count one interval.
        const int32_t now = player_.getTime();
        player_.doPlay(true);
        // The launch invoke waits for the root content's first frame (its document class exists then).
        if (player_.playbackStarted() && player_.rootFirstFrameShown()) player_.activateApplication();
        // The view learns once that its player has drawn a frame for it.
        if (!player_.didLoadSent() && player_.stageView() != nullptr) {
            // Marked before the call, so a frame run from within didLoad does not announce it
            // again.
            player_.setDidLoadSent();
            player_.stageView()->didLoad();
        }
        player_.globals().asyncManager().serve(&player_);
        if (lastFrameStamp_) {
            frameIntervalSum_ += lumio::clockDifference(now, *lastFrameStamp_);
            ++timedFrames_;
        }
        lastFrameStamp_ = now;
    });
}

void CTPlayerTimerGlue::doNetwork() {
    if (!networkTimer_ || timersKilled_) return;
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([&] { player_.globals().asyncManager().serve(&player_); });
}

}  // namespace ios
