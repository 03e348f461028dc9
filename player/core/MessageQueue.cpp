#include "player/core/MessageQueue.h"

#include "player/core/NetworkASyncMessage.h"

namespace lumio {

MessageQueue::~MessageQueue() {
    filter([](const NetworkASyncMessageImpl&) { return false; });
}

bool MessageQueue::append(NetworkASyncMessageImpl* message) {
    message->next_ = nullptr;
    if (tail_ == nullptr) {
        head_ = tail_ = message;
        return true;
    }
    tail_->next_ = message;
    tail_ = message;
    return false;
}

NetworkASyncMessageImpl* MessageQueue::takeFirst() {
    NetworkASyncMessageImpl* first = head_;
    if (first == nullptr) return nullptr;
    head_ = first->next_;
    if (head_ == nullptr) tail_ = nullptr;
    first->next_ = nullptr;
    return first;
}

void MessageQueue::filter(const std::function<bool(const NetworkASyncMessageImpl&)>& keep) {
    NetworkASyncMessageImpl* message = head_;
    head_ = tail_ = nullptr;
    while (message != nullptr) {
        NetworkASyncMessageImpl* next = message->next_;
        if (keep(*message)) {
            (void)append(message);
        } else {
            delete message;
        }
        message = next;
    }
}

}  // namespace lumio
