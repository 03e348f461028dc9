/*
 * Queues messages for network receivers and delivers them in order within a time budget. The
 * append that finds the queue empty schedules a drain; processMessages then takes one message at a
 * time under the locks and delivers it through a PlayerEntry with the locks released. A draining
 * flag on the queue keeps nested drains out, and an atomic flag lets an idle player return without
 * locking. Code that needs both locks takes the registry's before the queue's.
 */
#include "platform/system/CriticalSectionLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/ClockTime.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"

namespace lumio {

void CorePlayer::enqueueMessage(std::unique_ptr<NetworkASyncMessageImpl> message) {
    // Read before the message is handed over: once the queue lock is released, another thread may
    // deliver and free it.
    const int64_t receiverId = message->receiverId();
    {
        platform::CriticalSectionLock lock(messageQueueLock_);
        const bool wasEmpty = messages_.append(message.release());
        messagesQueued_.store(true, std::memory_order_release);
        // A queue that already held messages has had its drain requested by an earlier append.
        if (!wasEmpty) return;
    }
    // The queue was empty: nothing is scheduled yet to drain it.
    if (globals_.asyncManager().find(receiverId) != nullptr) wakeForMessages();
}

void CorePlayer::wakeForMessages() {
    if (playbackStarted_) {
        scheduleAsyncDelivery();
    } else {
        startAsyncService();
    }
}

// Does nothing while doPlayDepth_ shows a play in progress; the messages stay queued.
void CorePlayer::processMessagesIfIdle(int32_t budgetMs) {
    if (doPlayDepth_ >= 1) return;
    processMessages(budgetMs);
}

// The budget is checked between messages, so a running delivery is not cut short. With a budget of
// 10 and deliveries of 6 ms each, the second starts at 6 and the drain stops at 12. A budget of 0
// still delivers the first message.
void CorePlayer::processMessages(int32_t budgetMs) {
    // The idle case: nothing queued, no lock taken.
    if (!messagesQueued_.load(std::memory_order_acquire)) return;
    ASyncManager& manager = globals_.asyncManager();
    const int32_t start = getTime();
    int32_t elapsed = 0;
    bool first = true;
    for (;;) {
        // The locked block only decides what to do; the waking and the delivery happen after both
        // locks are released, so a delivery may itself queue messages.
        NetworkASyncMessageImpl* message = nullptr;
        bool rearm = false;
        {
            // Lock order: the registry, then the queue.
            platform::CriticalSectionLock registryLock(manager.lock());
            platform::CriticalSectionLock queueLock(messageQueueLock_);
            // A drain further up the stack owns the queue: delivering here would reorder messages.
            if (first && messages_.isDraining()) return;
            if (messages_.isEmpty()) {
                messages_.setDraining(false);
                messagesQueued_.store(false, std::memory_order_release);
                return;
            }
            if (elapsed > budgetMs) {
                // Ownership of the queue is given up before the new drain is requested, or that
                // drain would find the flag set and return.
                messages_.setDraining(false);
                rearm = manager.hasOpenReceiverOf(this);
            } else {
                messages_.setDraining(true);
                message = messages_.takeFirst();
                // From here on the draining flag is this drain's own, so the check above must no
                // longer stop it.
                first = false;
            }
        }
        if (rearm) {
            // Out of budget with messages left: ask for another drain.
            wakeForMessages();
            return;
        }
        // This frame owns the message and an abort lands below it, in run, so the message is freed
        // after an abort as well. One whose receiver is gone is freed undelivered.
        std::unique_ptr<NetworkASyncMessageImpl> owned(message);
        if (NetworkASync* receiver = manager.find(owned->receiverId())) {
            if (isShutdownPending()) {
                {
                    // The flag is cleared in its own block because the close that follows takes
                    // the queue lock again if it drops messages.
                    platform::CriticalSectionLock queueLock(messageQueueLock_);
                    messages_.setDraining(false);
                }
                shutdownFromEntry();
                return;
            }
            PlayerEntry entry(this);
            if (entry.run([&] { owned->deliver(*receiver); }) == PlayerEntry::Outcome::aborted) {
                // The abort ends this drain; the queue is free for the next one.
                platform::CriticalSectionLock queueLock(messageQueueLock_);
                messages_.setDraining(false);
                return;
            }
        }
        elapsed = clockDifference(getTime(), start);
    }
}

void CorePlayer::closeMessageQueue() { dropQueuedMessages(true); }

void CorePlayer::dropQueuedMessages(bool closing) {
    ASyncManager& manager = globals_.asyncManager();
    platform::CriticalSectionLock registryLock(manager.lock());
    platform::CriticalSectionLock queueLock(messageQueueLock_);
    // When closing, the flag stays set, so a drain started later returns without delivering.
    if (closing) messages_.setDraining(true);
    messages_.filter([&](const NetworkASyncMessageImpl& message) {
        // A message stays only if its receiver still exists, belongs to another player and cannot
        // be deleted yet.
        const NetworkASync* receiver = manager.find(message.receiverId());
        return receiver != nullptr && receiver->player() != this && !receiver->canDelete();
    });
    messagesQueued_.store(!messages_.isEmpty(), std::memory_order_release);
}

}  // namespace lumio
