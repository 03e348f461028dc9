/*
 * Moves a player between playing, paused and throttled, and adjusts its timer as streams and
 * sounds start and stop. Each change of state tells the script through the VM, restarts or stops
 * the timer and sets a flag. Stream activity can cap the frame rate, while sound activity lifts or
 * restores throttling; both counts also feed the process timer mode.
 */
#include <algorithm>
#include <string>

#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio {

std::string CorePlayer::rootMovieName() const {
    const std::string url = content_->rootUrl();
    const size_t slash = url.find_last_of('/');
    // "a/b/movie" gives "movie", a URL ending in a slash gives an empty name, and one without a
    // slash gives "Unknown".
    return slash == std::string::npos ? std::string("Unknown") : url.substr(slash + 1);
}

// The script hears of the pause first, before the timer stops and its threads are marked to
// suspend.
void CorePlayer::pause() {
    if (vm_) vm_->dispatchThrottle(PlayerVm::ThrottleState::Pause, 0);
    // A memory warning seen while playing frees the display's caches now.
    if (displayReleasePending_) {
        content_->purgeCaches();
        displayReleasePending_ = false;
    }
    stopFrameTimer();
    if (sounds_ != nullptr) sounds_->setPaused(true);
    writeLogLine("Player paused [" + rootMovieName() + "]\r\n");
    threads_.markAllSuspend();
    paused_ = true;
}

void CorePlayer::resume() {
    if (!paused_) return;
    paused_ = false;
    (void)startFrameTimer();
    if (sounds_ != nullptr) sounds_->setPaused(false);
    writeLogLine("Player resumed [" + rootMovieName() + "]\r\n");
    if (vm_) vm_->dispatchThrottle(PlayerVm::ThrottleState::Resume, content_->frameRate());
    threads_.resumeAll();
}

// Swaps the normal frame timer for a slow one with a fixed interval. A second call changes
// nothing, so the script gets one event per change.
void CorePlayer::throttle() {
    if (throttled_) return;
    if (vm_) vm_->dispatchThrottle(PlayerVm::ThrottleState::Throttle, kThrottleFrameRate);
    throttled_ = true;
    stopFrameTimer();
    if (startTimer(kThrottleIntervalMs)) ++timerStartCount_;
}

void CorePlayer::unthrottle() {
    if (!throttled_) return;
    throttled_ = false;
    stopFrameTimer();
    (void)startFrameTimer();
    if (vm_) vm_->dispatchThrottle(PlayerVm::ThrottleState::Resume, content_->frameRate());
}

void CorePlayer::changeStreamActivity(bool starting) {
    int32_t streams = 0;
    {
        platform::CriticalSectionLock lock(timerStateLock_);
        // The floor of zero keeps an unmatched stop from driving the count negative. The new count
        // is copied under the lock for use after its release.
        timerCounterA_ = starting ? timerCounterA_ + 1 : std::max(0, timerCounterA_ - 1);
        streams = timerCounterA_;
    }
    globals_.updateTimerMode();
    // The cast drops the fraction, so a rate less than one frame above the cap does not count as
    // fast.
    const bool fastMovie = static_cast<int32_t>(content_->frameRate()) > kStreamFrameRateCap;
    const int32_t cap = streams > 0 && fastMovie ? kStreamFrameRateCap : 0;
    // Going from one stream to two leaves the cap as it was, and the running timer is not
    // disturbed.
    if (cap == frameRateCap_) return;
    // The timer follows the capped rate.
    frameRateCap_ = cap;
    stopFrameTimer();
    (void)startFrameTimer();
}

void CorePlayer::changeSoundActivity(bool starting) {
    if (starting) {
        unthrottle();
    } else if (timerCounterB_ <= 1 && lifecycleBits_ != 0) {
        throttle();
    }
    {
        platform::CriticalSectionLock lock(timerStateLock_);
        timerCounterB_ = starting ? timerCounterB_ + 1 : std::max(0, timerCounterB_ - 1);
    }
    globals_.updateTimerMode();
}

}  // namespace lumio
