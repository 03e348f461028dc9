#pragma once

#include <cstdint>

namespace lumio {

class NetworkASync;

// One piece of work finished on another thread, addressed by its receiver's id and delivered on the
// player's thread. The bridge owns a message from the moment it is posted and deletes it exactly once:
// after delivery, or unread when its receiver has gone.
class NetworkASyncMessageImpl {
public:
    NetworkASyncMessageImpl() = default;
    virtual ~NetworkASyncMessageImpl() = default;
    NetworkASyncMessageImpl(const NetworkASyncMessageImpl&) = delete;
    NetworkASyncMessageImpl& operator=(const NetworkASyncMessageImpl&) = delete;

    // Runs on the player's thread, inside the player's entry sequence, with no bridge lock held.
    virtual void deliver(NetworkASync& receiver) = 0;

    [[nodiscard]] int64_t receiverId() const { return receiverId_; }

private:
    friend class NetworkASync;
    friend class MessageQueue;
    NetworkASyncMessageImpl* next_ = nullptr;
    int64_t receiverId_ = 0;
};

}  // namespace lumio
