#include <utility>

#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerVm.h"
#include "player/core/SettingsManager.h"

namespace lumio {

void CorePlayer::setSuspended(bool suspended) {
    suspended_.store(suspended, std::memory_order_release);
    // The time the player is held does not count against the running script.
    holdScriptTimeoutClock(suspensionHoldsClock_, suspended);
}

void CorePlayer::holdScriptTimeoutClock(bool& holder, bool hold) {
    if (holder == hold) return;
    holder = hold;
    scriptClockHolds_ += hold ? 1 : -1;
    // Only the first hold stops the clock and only the last release restarts it, so that the VM adds
    // the whole held time once.
    const bool clockChanges = hold ? scriptClockHolds_ == 1 : scriptClockHolds_ == 0;
    if (clockChanges && vm_ != nullptr) vm_->setScriptTimeoutPaused(hold);
}

void CorePlayer::deferCall(std::unique_ptr<DeferredCall> call) { deferredCalls_.push_back(std::move(call)); }

void CorePlayer::cancelDeferredCalls(const void* callbackObject) {
    for (const std::unique_ptr<DeferredCall>& call : deferredCalls_) {
        if (call && call->kind() == DeferredCall::Kind::NativeCallback && call->callbackObject() == callbackObject) {
            call->cancelled = true;
        }
    }
}

void CorePlayer::runDeferredCalls() {
    if (debuggerKeepsDeferredCalls) {
        // Calls made meanwhile join the list and run in the same walk.
        for (size_t i = 0; i < deferredCalls_.size(); ++i) {
            DeferredCall* call = deferredCalls_[i].get();
            if (call == nullptr || call->cancelled) continue;
            const bool skipped = call->kind() == DeferredCall::Kind::NativeCallback && call->targetClosed();
            if (!skipped) call->run(static_cast<int32_t>(i));
            deferredCalls_[i]->cancelled = true;
        }
    }
    // Every call that ran or was cancelled goes; without the debugger's keeping, all go.
    for (std::unique_ptr<DeferredCall>& call : deferredCalls_) {
        if (call && (call->cancelled || !debuggerKeepsDeferredCalls)) call.reset();
    }
    while (!deferredCalls_.empty() && !deferredCalls_.back()) deferredCalls_.pop_back();
}

void CorePlayer::stopPlaying() {
    if (playbackStarted_) {
        if (displayReleasePending_) {
            content_->purgeCaches();
            displayReleasePending_ = false;
        }
        stopFrameTimer();
        playbackStarted_ = false;
    }
    framesToAdvance_ = 0;
    framesThisTick_ = 0;
}

void CorePlayer::resetContent(bool clearSecurity) {
    // The security contexts belong to the VM's table and live as long as it does, since the VM's code
    // keeps them: they go with the VM, which the host releases with the content it replaces.
    (void)clearSecurity;
    // A reset inside another keeps the outer one's flag.
    const bool outerResetting = resetting_;
    resetting_ = true;
    throttled_ = false;
    if (stages_ != nullptr) stages_->clearStageVideos();
    // A suspended player is let go: its modal operation is cancelled.
    if (isSuspended()) setSuspended(false);
    // What the content offered its container, its timers, devices and shared objects go with it.
    externalCallbacks_.remove([](const ExternalCallbacks::Record&) { return true; });
    intervals_.clear();
    releaseMediaStates();
    // The legacy shared objects write what changed and are let go, the local connections close, and
    // the content's global objects and class registrations go.
    if (legacyRuntime_ != nullptr) legacyRuntime_->contentGone();
    // The local settings last until the player is reset.
    if (settingsManager_ != nullptr) settingsManager_->releaseStore();
    stopPlaying();
    // The content's queued requests and the messages for its receivers are dropped undispatched.
    processURLRequests(true);
    dropQueuedMessages(false);
    // A player that goes on showing content gets its root back unrotated at full scale.
    const bool goesOn = !closing_ && !quitSent_;
    if (goesOn && stages_ != nullptr) {
        SObject* root = stages_->rootNode();
        setDisplayProperty(root, kDisplayPropertyRotation, 0.0);
        setDisplayProperty(root, kDisplayPropertyXScale, 100.0);
        setDisplayProperty(root, kDisplayPropertyYScale, 100.0);
    }
    if (stages_ != nullptr) stages_->dropContentState();
    // No listener of the old content hears the player's events any more.
    if (vm_ != nullptr) vm_->dropContentListeners();
    // Nor does any of the work its frames queued run later.
    if (vm_ != nullptr) vm_->dropQueuedFrameWork();
    deferredCalls_.clear();
    rootMovieStarted_ = false;
    if (goesOn && stages_ != nullptr) stages_->layOutAfterReset();
    content_->unloadLevels();
    rootHoldsContent_ = false;
    resetting_ = outerResetting;
}

void CorePlayer::unloadLevel(int32_t level) {
    if (level == 0) {
        resetContent(false);
        // What the root movie showed, the levels unloaded before and the VM its scripts ran on go with
        // the content, which the host lets go once the frame has ended.
        releaseRootMovie();
    } else {
        content_->unloadLevel(level);
    }
}

}  // namespace lumio
