#pragma once

#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/workers/ItemQueue.h"
#include "vm/workers/SharedItem.h"
#include "vm/workers/WaitList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexcore {

class WorkerContext;

// The states of a message channel, in the order a channel goes through them.
enum class ChannelStatus : int32_t { kOpen = 0, kClosing = 1, kClosed = 2 };

// A party that wants to hear of a channel's messages and state changes (each script object bound to the
// channel has one). The calls come on the thread that changed the channel, with the channel's monitor
// held: a listener only records or posts the news, it never calls back into the channel's waits.
class ChannelListener {
public:
    virtual ~ChannelListener() = default;
    // A message was queued.
    virtual void onMessage() = 0;
    // The channel entered status.
    virtual void onStateChanged(ChannelStatus status) = 0;
};

// The shared part of a message channel, outside every worker's heap: values travel in one direction,
// from the sending worker to the receiving one, first in first out. Senders and receivers block on the
// channel's wait list, so that terminating their worker wakes them (the operation then ends without
// effect).
//
// States go open -> closing (closed while messages are still queued) -> closed (the last one received),
// or open -> closed; never back. Every field below the ids is guarded by the wait list's monitor.
class ChannelState : public FixedHeapCounted {
public:
    // What send did.
    enum class SendResult {
        kDelivered,    // queued (and, for a queue limit of 0, received)
        kNotDelivered  // the channel is not open, or the worker was interrupted; maybe nothing was queued
    };

    ChannelState(int32_t senderId, int32_t receiverId);
    ~ChannelState() override;

    [[nodiscard]] int32_t id() const { return id_; }
    [[nodiscard]] int32_t senderId() const { return senderId_; }
    [[nodiscard]] int32_t receiverId() const { return receiverId_; }

    [[nodiscard]] ChannelStatus status();
    [[nodiscard]] bool messageAvailable();
    [[nodiscard]] int32_t queuedCount();
    // Threads blocked in send or receive.
    [[nodiscard]] int32_t waitingCount() const { return waiters_.waitingCount(); }

    // Queues the item that makeItem makes (the value's conversion, which may throw; nothing is queued
    // then). A queueLimit above 0 first waits while that many items are queued; a queueLimit of 0 then
    // waits until the queue is empty again (every message received); below 0 nothing waits.
    SendResult send(WorkerContext* caller, int32_t queueLimit,
                    const std::function<std::unique_ptr<SharedItem>()>& makeItem);
    // The earliest queued item, or null: nothing queued and block false, or block true and the channel
    // closed or the worker interrupted before an item came. Receiving the last item of a closing channel
    // closes it.
    [[nodiscard]] std::unique_ptr<SharedItem> receive(WorkerContext* caller, bool block);
    // An open channel becomes closed (nothing queued) or closing; every blocked sender and receiver wakes.
    void close();

    // Listeners hear of every later message and state change, the last added first. A listener is
    // removed before it is destroyed.
    void addListener(ChannelListener* listener);
    void removeListener(ChannelListener* listener);

private:
    const int32_t id_;
    const int32_t senderId_;
    const int32_t receiverId_;
    WaitList waiters_;
    ChannelStatus status_ = ChannelStatus::kOpen;
    ItemQueue queue_;
    std::vector<ChannelListener*> listeners_;

    void notifyMessage();
    void enterStatus(ChannelStatus status);
};

}  // namespace vexcore
