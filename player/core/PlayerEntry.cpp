/*
 * Decides whether an entry into a player is admitted and records the answer in outcome_, which run
 * checks before it calls the body. The frame built here holds the jump buffer that run arms.
 */
#include "player/core/PlayerEntry.h"

#include "platform/os/SpinLock.h"
#include "player/core/CorePlayer.h"

namespace lumio {

PlayerEntry::PlayerEntry(CorePlayer* player) : player_(player) {
    if (player_ != nullptr && player_->isShutdownPending()) {
        // Comes before the heap lock is taken, because shutdownFromEntry takes that same lock.
        player_->shutdownFromEntry();
        outcome_ = Outcome::shutDown;
        return;
    }
    // One hold of the lock covers both the refusal check and the building of the frame.
    platform::SpinLock& heapLock = pelgc::GCHeap::instanceLock();
    heapLock.lock();
    if (pelgc::GCHeap::entryRefused()) {
        heapLock.unlock();
        outcome_ = Outcome::refused;
        return;
    }
    frame_.emplace();
    heapLock.unlock();
}

void PlayerEntry::landAfterAbort() {
    // The abort skipped the deferred-free scope's destructor: release what it queued.
    pelgc::DeferredFreeScope::closeAfterAbort();
    outcome_ = Outcome::aborted;
}

pelgc::GC* PlayerEntry::heapOf(CorePlayer* player) { return player != nullptr ? &player->heap() : nullptr; }

PlayerVm* PlayerEntry::vmOf(CorePlayer* player) { return player != nullptr ? player->vm() : nullptr; }

}  // namespace lumio
