#include "vm/workers/ChannelState.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace vexcore {

namespace {

// Channel ids are unique in the process.
std::atomic<int32_t> channelCounter{0};

// A registration on the channel's wait list for the length of one operation (also when the value's
// conversion throws).
class Registration {
public:
    Registration(WaitList& list, WorkerContext* caller) : list_(list), waiter_(caller) {
        list_.registerWaiter(waiter_);
    }
    ~Registration() { list_.unregisterWaiter(waiter_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // One wait for a change of the channel; false when the worker was interrupted.
    [[nodiscard]] bool waitForChange() {
        list_.wait(waiter_, WaitList::kNoTimeout);
        return !waiter_.interrupted;
    }

private:
    WaitList& list_;
    Waiter waiter_;
};

}  // namespace

ChannelState::ChannelState(int32_t senderId, int32_t receiverId)
    : id_(channelCounter.fetch_add(1, std::memory_order_relaxed) + 1), senderId_(senderId), receiverId_(receiverId) {}

// The queue destroys the items still in it.
ChannelState::~ChannelState() = default;

ChannelStatus ChannelState::status() {
    MonitorLock lock(waiters_);
    return status_;
}

bool ChannelState::messageAvailable() {
    MonitorLock lock(waiters_);
    return !queue_.isEmpty();
}

int32_t ChannelState::queuedCount() {
    MonitorLock lock(waiters_);
    return queue_.count();
}

ChannelState::SendResult ChannelState::send(WorkerContext* caller, int32_t queueLimit,
                                            const std::function<std::unique_ptr<SharedItem>()>& makeItem) {
    Registration registration(waiters_, caller);
    // 1. Room in the queue.
    if (queueLimit > 0) {
        while (queue_.count() >= queueLimit && status_ == ChannelStatus::kOpen) {
            if (!registration.waitForChange()) return SendResult::kNotDelivered;
        }
    }
    if (status_ != ChannelStatus::kOpen) return SendResult::kNotDelivered;
    // 2. The value into the queue; every waiter re-checks the channel.
    queue_.push(makeItem());
    notifyMessage();
    waiters_.signalAll();
    // 3. A limit of 0 waits until everything queued has been received.
    if (queueLimit == 0) {
        while (!queue_.isEmpty() && status_ == ChannelStatus::kOpen) {
            if (!registration.waitForChange()) return SendResult::kNotDelivered;
        }
        if (!queue_.isEmpty()) return SendResult::kNotDelivered;
    }
    return SendResult::kDelivered;
}

std::unique_ptr<SharedItem> ChannelState::receive(WorkerContext* caller, bool block) {
    Registration registration(waiters_, caller);
    while (queue_.isEmpty()) {
        if (!block || status_ != ChannelStatus::kOpen) return nullptr;
        if (!registration.waitForChange()) return nullptr;
    }
    std::unique_ptr<SharedItem> item = queue_.pop();
    if (status_ == ChannelStatus::kClosing && queue_.isEmpty()) enterStatus(ChannelStatus::kClosed);
    waiters_.signalAll();
    return item;
}

void ChannelState::close() {
    MonitorLock lock(waiters_);
    if (status_ == ChannelStatus::kOpen) enterStatus(queue_.isEmpty() ? ChannelStatus::kClosed : ChannelStatus::kClosing);
    waiters_.signalAll();
}

void ChannelState::addListener(ChannelListener* listener) {
    MonitorLock lock(waiters_);
    listeners_.push_back(listener);
}

void ChannelState::removeListener(ChannelListener* listener) {
    MonitorLock lock(waiters_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ChannelState::notifyMessage() {
    for (auto listener = listeners_.rbegin(); listener != listeners_.rend(); ++listener) (*listener)->onMessage();
}

void ChannelState::enterStatus(ChannelStatus status) {
    status_ = status;
    for (auto listener = listeners_.rbegin(); listener != listeners_.rend(); ++listener) (*listener)->onStateChanged(status);
}

}  // namespace vexcore
