#include "shell/ios/DependentList.h"

#include <thread>

namespace ios {

DependentNode::DependentNode(DependentList* owner) {
    if (owner != nullptr) owner->add(*this);
}

DependentNode::~DependentNode() {
    if (DependentList* owner = owner_.load(std::memory_order_acquire)) owner->remove(*this);
}

DependentList::~DependentList() {
    while (DependentNode* node = head_) {
        // The node's owner is recorded last when it links itself; wait until this list is named.
        while (node->owner_.load(std::memory_order_acquire) != this) std::this_thread::yield();
        remove(*node);
    }
}

void DependentList::add(DependentNode& node) {
    if (node.owner_.load(std::memory_order_acquire) == this) return;
    node.previous_ = nullptr;
    node.next_ = head_;
    if (head_ != nullptr) head_->previous_ = &node;
    head_ = &node;
    if (tail_ == nullptr) tail_ = &node;
    node.owner_.store(this, std::memory_order_release);
}

void DependentList::remove(DependentNode& node) {
    if (node.owner_.load(std::memory_order_acquire) != this) return;
    if (node.previous_ != nullptr) node.previous_->next_ = node.next_;
    if (node.next_ != nullptr) node.next_->previous_ = node.previous_;
    if (head_ == &node) head_ = node.next_;
    if (tail_ == &node) tail_ = node.previous_;
    node.next_ = nullptr;
    node.previous_ = nullptr;
    node.owner_.store(nullptr, std::memory_order_release);
}

void DependentList::notifyAll(int32_t value) {
    for (DependentNode* node = head_; node != nullptr;) {
        DependentNode* next = node->next_;
        node->notify(value);
        node = next;
    }
}

bool DependentList::allReady() const {
    for (const DependentNode* node = head_; node != nullptr; node = node->next_) {
        if (!node->isReady()) return false;
    }
    return true;
}

int32_t DependentList::total(int32_t value) const {
    int32_t sum = 0;
    for (const DependentNode* node = head_; node != nullptr; node = node->next_) sum += node->size(value);
    return sum;
}

}  // namespace ios
