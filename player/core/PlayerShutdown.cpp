#include "platform/gc/DeferredFreeScope.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/os/SpinLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/DoActionsManager.h"
#include "player/core/PlayerInstanceList.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

namespace {

// The close of shutdownFromEntry, inside its own heap frame; the abort skips this frame. A player whose
// close is already running (it was the entry that found the shutdown pending) shuts down here.
void closeInsideHeap(CorePlayer& player, pelgc::GC* gc) {
    pelgc::DeferredFreeScope deferredFrees;
    pelgc::GCOwnerScope collector(gc);
    if (player.isClosing()) {
        player.shutdown();
    } else {
        player.close();
    }
}

}  // namespace

bool CorePlayer::isShutdownPending() const {
    if (closed_) return false;
    const pelgc::GCHeap* heap = pelgc::GCHeap::instance();
    return heap != nullptr && heap->status() == pelgc::MemoryStatus::abort && pelgc::EnterFrame::current() == nullptr;
}

void CorePlayer::shutdownFromEntry() {
    closed_ = true;
    platform::SpinLock& heapLock = pelgc::GCHeap::instanceLock();
    heapLock.lock();
    pelgc::EnterFrame frame;
    heapLock.unlock();
    if (setjmp(frame.jumpBuffer()) == 0) {
        closeInsideHeap(*this, &gc_);
    } else {
        pelgc::DeferredFreeScope::closeAfterAbort();
    }
}

void CorePlayer::setShutdownRequested(bool requested) {
    exitRequested_ = requested;
    if (requested && !isMaster() && vm_ != nullptr) vm_->markWorkerTerminating();
}

void CorePlayer::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Leave the process's player list first: nothing may find a closing player.
    PlayerInstanceList::remove(*this);
    listed_ = false;
    releaseVm(true);
    // Clear the timer counters; the process timer mode is recomputed without this player.
    setTimerCounters(0, 0);
}

void CorePlayer::releaseVm(bool closingQueue) {
    {
        pelgc::GCOwnerScope collector(&gc_);
        // What the old script left behind goes before its VM: the modal dialog's thread quits, queued
        // requests are dropped undispatched, and its timers and deferred calls can no longer run.
        modalDialog_.reset();
        processURLRequests(true);
        intervals_.clear();
        deferredCalls_.clear();
        // The player's media and input states keep the VM and its script objects; the VM releases what
        // script held.
        releaseMediaStates();
        // Both script generations' shared objects are written here, while their scripts' objects live:
        // the legacy ones now, the newer ones by the VM's shutdown actions.
        flushSharedObjectsSafely();
        if (vm_ != nullptr) vm_->prepareForShutdown();
    }
    // Stop the player's receivers (and close its message queue when the player is closing).
    if (closingQueue) {
        globals_.asyncManager().shutdownPlayer(*this);
    } else {
        globals_.asyncManager().cancelPlayerReceivers(*this);
    }
    globals_.asyncManager().serve(this);
    {
        pelgc::GCOwnerScope collector(&gc_);
        // The content (movie, timelines, display) holds the VM's objects and core: it goes first.
        setContent(nullptr);
        externalCallbacks_.clear();
        if (telemetry_ != nullptr) telemetry_->releaseVm();
        vm_.reset();
        // The legacy runtime outlives the content and the VM, whose objects may hold legacy values.
        legacyRuntime_.reset();
    }
}

void CorePlayer::releaseMediaStates() {
    sounds_.reset();
    cameras_.reset();
    gameInput_.reset();
    microphones_.reset();
}

void CorePlayer::flushSharedObjectsSafely() {
    if (legacyRuntime_ != nullptr) legacyRuntime_->flushSharedObjects();
}

}  // namespace lumio
