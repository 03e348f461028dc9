/*
 * Keeps a linked list of message receivers and a list of players' background jobs, and decides
 * when receivers are stopped, waited for and deleted. Closing and deleting are separate: destroy()
 * closes a receiver, which stays linked until serve() finds that it can be deleted. Calls that
 * stop or close a receiver run with the registry lock released, on pointers or ids gathered under
 * it. The end of a background job is published through a monitor, which wakes waiters to test the
 * registry again.
 */
#include "player/core/ASyncManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/system/CriticalSectionLock.h"
#include "player/core/ClockTime.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"

namespace lumio {

ASyncManager::~ASyncManager() { serve(nullptr); }

void ASyncManager::registerReceiver(NetworkASync& receiver) {
    platform::CriticalSectionLock lock(lock_);
    // Ids start at 1 and rise, and linking at the head keeps the list in falling id order, which
    // abortPlayerStreams relies on.
    receiver.id_ = ++counter_;
    receiver.next_ = head_;
    head_ = &receiver;
}

NetworkASync* ASyncManager::findLocked(int64_t id) const {
    for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
        if (receiver->id_ == id) return receiver;
    }
    return nullptr;
}

NetworkASync* ASyncManager::find(int64_t id) {
    platform::CriticalSectionLock lock(lock_);
    NetworkASync* receiver = findLocked(id);
    // The pointer leaves the lock here; it stays good only until a serve deletes the receiver.
    return receiver != nullptr && !receiver->isClosed() ? receiver : nullptr;
}

NetworkASync* ASyncManager::findClosed(int64_t id) {
    platform::CriticalSectionLock lock(lock_);
    NetworkASync* receiver = findLocked(id);
    return receiver != nullptr && receiver->isClosed() ? receiver : nullptr;
}

template <typename Predicate>
bool ASyncManager::anyReceiver(Predicate matches) {
    platform::CriticalSectionLock lock(lock_);
    for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
        if (matches(*receiver)) return true;
    }
    return false;
}

void ASyncManager::beginBackgroundJob(const CorePlayer& player) {
    platform::CriticalSectionLock lock(lock_);
    jobs_.push_back(&player);
}

void ASyncManager::endBackgroundJob(const CorePlayer& player) {
    {
        platform::CriticalSectionLock lock(lock_);
        const auto job = std::find(jobs_.begin(), jobs_.end(), &player);
        // Removes one entry, not all of the player's: after two begins and one end the player
        // still counts as busy.
        if (job != jobs_.end()) jobs_.erase(job);
    }
    // Published after the registry lock is released: waiters take that lock inside the monitor, so
    // publishing under it would reverse the order and could deadlock.
    receiverDone_.publish(true);
}

void BackgroundJobHold::open() {
    // The job is counted before it shows as open, so that a close racing this one always finds it.
    manager_.beginBackgroundJob(player_);
    // When it was open already, the extra count is taken back: one job becomes two and then one
    // again.
    if (open_.exchange(true)) manager_.endBackgroundJob(player_);
}

void BackgroundJobHold::close() {
    if (open_.exchange(false)) manager_.endBackgroundJob(player_);
}

bool ASyncManager::hasBackgroundJobLocked(const CorePlayer* player) const {
    if (player == nullptr) return !jobs_.empty();
    return std::find(jobs_.begin(), jobs_.end(), player) != jobs_.end();
}

bool ASyncManager::isBusy(const CorePlayer& player) {
    platform::CriticalSectionLock lock(lock_);
    if (hasBackgroundJobLocked(&player)) return true;
    for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
        if (receiver->player_ == &player && (!receiver->isDone() || receiver->hasWorkWaiting())) return true;
    }
    return false;
}

bool ASyncManager::hasOpenReceiverOf(const CorePlayer* player) {
    return anyReceiver([player](const NetworkASync& receiver) {
        return !receiver.isClosed() && (player == nullptr || receiver.player_ == player);
    });
}

// The published value is ignored, as the predicate asks the registry itself. A negative limit
// becomes 0; cast unclamped, -1 would be a wait of 4294967295 ms.
bool ASyncManager::waitWhileBusy(const CorePlayer& player, int32_t limitMs) {
    // Background reads and fetches end on their own (a closed receiver's thread stops at its next
    // block) and each end wakes the wait; the limit bounds a server that never answers.
    return receiverDone_.waitUntil(
        [this, &player](bool) { return !isBusy(player); },
        static_cast<uint32_t>(std::max(limitMs, 0)));
}

void ASyncManager::waitForAllBackgroundJobs() {
    (void)receiverDone_.waitUntil([this](bool) {
        platform::CriticalSectionLock lock(lock_);
        return !hasBackgroundJobLocked(nullptr);
    });
}

int32_t ASyncManager::registeredCount() {
    platform::CriticalSectionLock lock(lock_);
    int32_t count = 0;
    for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) ++count;
    return count;
}

void ASyncManager::serve(CorePlayer* player) {
    if (closedReceivers_.load(std::memory_order_acquire) == 0) return;
    platform::CriticalSectionLock lock(lock_);
    // link is the pointer that leads to the current receiver, the head or a next_ field, so
    // unlinking is one store; after it link stays put, as it already leads to the successor.
    NetworkASync** link = &head_;
    while (NetworkASync* receiver = *link) {
        const bool ownedHere = !receiver->hasPlayer_ || receiver->player_ == nullptr || player == nullptr ||
                               receiver->player_ == player;
        if (ownedHere && receiver->isClosed() && receiver->canDelete()) {
            *link = receiver->next_;
            closedReceivers_.fetch_sub(1, std::memory_order_acq_rel);
            delete receiver;
            continue;
        }
        link = &receiver->next_;
    }
}

void ASyncManager::closeAll() {
    std::vector<NetworkASync*> open;
    {
        platform::CriticalSectionLock lock(lock_);
        for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) open.push_back(receiver);
    }
    for (NetworkASync* receiver : open) receiver->destroy();
}

void ASyncManager::shutdownPlayer(CorePlayer& player) { stopPlayerReceivers(player, true); }

void ASyncManager::cancelPlayerReceivers(CorePlayer& player) { stopPlayerReceivers(player, false); }

void ASyncManager::stopPlayerReceivers(CorePlayer& player, bool closeQueue) {
    // Ask the player's unfinished work to stop.
    std::vector<NetworkASync*> owned;
    {
        platform::CriticalSectionLock lock(lock_);
        for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
            if (receiver->player_ == &player) owned.push_back(receiver);
        }
    }
    // Decided once: with nothing busy at the start, the loop below closes the receivers in a
    // single pass and never waits.
    bool anyBusy = false;
    for (NetworkASync* receiver : owned) {
        if (receiver->isDone()) continue;
        receiver->cancel();
        anyBusy = true;
    }
    if (closeQueue) player.closeMessageQueue();
    // Close the receivers; wait for busy ones, polling, up to the limit.
    const int32_t start = player.getTime();
    int32_t passes = 0;
    for (;;) {
        bool busy = false;
        // The player's clock may stand still, so the passes count as time too: at 20 ms each, 3000
        // passes reach the 60000 ms limit even when getTime never moves.
        const int32_t elapsed = std::max(clockDifference(player.getTime(), start), passes * kShutdownPollMs);
        for (NetworkASync* receiver : owned) {
            // Runs again on each pass, so destroy() must bear being called on a receiver already
            // closed.
            receiver->destroy();
            if (anyBusy) receiver->detachPlayer();
            if (!anyBusy || receiver->isDone()) continue;
            receiver->waitUntilDone(kShutdownWaitLimitMs - elapsed, kShutdownWaitLimitMs);
            busy = busy || !receiver->isDone();
        }
        if (!busy || !anyBusy) break;
        ++passes;
        if (std::max(clockDifference(player.getTime(), start), passes * kShutdownPollMs) >= kShutdownWaitLimitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kShutdownPollMs));
    }
    // A receiver still busy at the limit stays registered if canDelete refuses it; a later serve
    // can take it.
    serve(&player);
}

void ASyncManager::cancelForOwner(const void* owner, bool byKey) {
    // Ids, not pointers, cross the unlocked part: each receiver is found again before it is used.
    std::vector<int64_t> chosen;
    {
        platform::CriticalSectionLock lock(lock_);
        for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
            const bool ownStream = receiver->hasStream() && receiver->streamLoaderOwner() == owner;
            // The key is the address with 2^63 added: an owner at 0x1000 has the key
            // 0x8000000000001000. A receiver with a stream is matched by its loader only, even
            // with byKey.
            const bool ownQuery = byKey && !receiver->hasStream() && receiver->ownerKey() == ownerKeyOf(owner);
            if (ownStream || ownQuery) chosen.push_back(receiver->id_);
        }
    }
    for (const int64_t id : chosen) {
        NetworkASync* receiver = find(id);
        if (receiver == nullptr) continue;
        if (receiver->hasStream()) {
            receiver->abortStreamLoader();
        } else {
            receiver->cancelOwnerQuery();
        }
    }
}

void ASyncManager::abortPlayerStreams(const CorePlayer& player) {
    // The list is ordered by falling id (new receivers go to its head): the walk goes on below the id it
    // handled last, whatever was added or removed while the lock was released.
    int64_t below = INT64_MAX;
    while (true) {
        NetworkASync* next = nullptr;
        {
            platform::CriticalSectionLock lock(lock_);
            for (NetworkASync* receiver = head_; receiver != nullptr; receiver = receiver->next_) {
                if (receiver->id_ >= below || receiver->player_ != &player || !receiver->hasStream()) continue;
                if (!receiver->streamLoadCompleted()) {
                    next = receiver;
                    break;
                }
            }
            if (next == nullptr) return;
            // Lowered before the abort, so each receiver is tried at most once and the walk ends
            // even if an abort leaves the load incomplete.
            below = next->id_;
        }
        // Receivers are deleted only by serve, on the player's thread, which runs this walk.
        next->abortStreamLoader();
    }
}

}  // namespace lumio
