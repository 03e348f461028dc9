#pragma once

#include <cstdint>
#include <functional>

namespace lumio {

class NetworkASyncMessageImpl;

// A player's queue of cross-thread messages, oldest first. The owner guards it with its message-queue
// lock; the queue itself takes no lock. draining is set while a drain runs further up the player's
// stack, so that a nested drain does not deliver out of order, and for good once the queue is closed.
class MessageQueue {
public:
    MessageQueue() = default;
    // Deletes every message still queued.
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Answers whether the queue was empty before.
    bool append(NetworkASyncMessageImpl* message);
    // The oldest message, taken off the queue, or null.
    [[nodiscard]] NetworkASyncMessageImpl* takeFirst();
    [[nodiscard]] bool isEmpty() const { return head_ == nullptr; }

    // Keeps, in order, the messages keep answers true for and deletes the others.
    void filter(const std::function<bool(const NetworkASyncMessageImpl&)>& keep);

    [[nodiscard]] bool isDraining() const { return draining_; }
    void setDraining(bool draining) { draining_ = draining; }

private:
    NetworkASyncMessageImpl* head_ = nullptr;
    NetworkASyncMessageImpl* tail_ = nullptr;
    bool draining_ = false;
};

}  // namespace lumio
