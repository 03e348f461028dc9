#include "player/core/NetworkASync.h"

#include <chrono>
#include <thread>

#include "platform/system/CriticalSectionLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"

namespace lumio {

NetworkASync::NetworkASync(ASyncManager& manager, CorePlayer* player)
    : manager_(manager), player_(player), hasPlayer_(player != nullptr) {
    manager_.registerReceiver(*this);
}

void NetworkASync::setDone(bool done) {
    ASyncManager& manager = manager_;
    done_.store(done, std::memory_order_release);
    if (done) manager.receiverDone_.publish(true);
}

void NetworkASync::destroy() {
    // Counted before it is marked, so that the registry never meets a closed receiver it has not counted.
    manager_.closedReceivers_.fetch_add(1, std::memory_order_acq_rel);
    if (closed_.exchange(true, std::memory_order_acq_rel)) {
        manager_.closedReceivers_.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    close();
}

void NetworkASync::postMessage(std::unique_ptr<NetworkASyncMessageImpl> message, CorePlayer* player) {
    if (isClosed()) return;
    enqueue(std::move(message), player);
}

void NetworkASync::postMessageIfRegistered(ASyncManager& manager, int64_t id,
                                           std::unique_ptr<NetworkASyncMessageImpl> message, CorePlayer* player) {
    platform::CriticalSectionLock lock(manager.lock());
    if (NetworkASync* receiver = manager.findLocked(id)) receiver->postMessage(std::move(message), player);
}

void NetworkASync::postLastMessage(std::unique_ptr<NetworkASyncMessageImpl> message) {
    ASyncManager& manager = manager_;
    {
        platform::CriticalSectionLock lock(manager.lock());
        postMessage(std::move(message));
        done_.store(true, std::memory_order_release);
    }
    // Outside the registry's lock: a waiter holds the monitor while it asks the registry. From here on
    // the receiver may be deleted.
    manager.receiverDone_.publish(true);
}

void NetworkASync::enqueue(std::unique_ptr<NetworkASyncMessageImpl> message, CorePlayer* player) {
    CorePlayer* target = player != nullptr ? player : player_;
    // A receiver without a player has nowhere to deliver: the message goes.
    if (target == nullptr) return;
    message->receiverId_ = id_;
    target->enqueueMessage(std::move(message));
}

void NetworkASync::waitForDone(int32_t remainingMs, bool (*finished)(const NetworkASync& receiver)) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(remainingMs);
    while (!finished(*this) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace lumio
