/*
 * Keeps the queued items in a ring: the oldest sits at readIndex_ and the next free slot lies
 * count_ places further on, wrapped at the capacity.
 */
#include "vm/workers/ItemQueue.h"

#include <utility>

namespace vexcore {

ItemQueue::ItemQueue() : slots_(std::make_unique<std::unique_ptr<SharedItem>[]>(kInitialCapacity)) {}

ItemQueue::~ItemQueue() = default;

void ItemQueue::push(std::unique_ptr<SharedItem> item) {
    if (count_ == capacity_) grow();
    // With readIndex_ 14, count_ 5 and capacity_ 16, the item goes to slot 19 % 16 = 3.
    slots_[(readIndex_ + count_) % capacity_] = std::move(item);
    ++count_;
}

std::unique_ptr<SharedItem> ItemQueue::pop() {
    if (count_ == 0) return nullptr;
    std::unique_ptr<SharedItem> item = std::move(slots_[readIndex_]);
    readIndex_ = (readIndex_ + 1) % capacity_;
    --count_;
    return item;
}

void ItemQueue::grow() {
    // The items move to the front of the larger ring in queue order.
    int32_t capacity = capacity_ + kGrowth;
    auto slots = std::make_unique<std::unique_ptr<SharedItem>[]>(capacity);
    // The wrap needs the old capacity_, so that field changes only after the loop.
    for (int32_t i = 0; i < count_; ++i) slots[i] = std::move(slots_[(readIndex_ + i) % capacity_]);
    slots_ = std::move(slots);
    capacity_ = capacity;
    readIndex_ = 0;
}

}  // namespace vexcore
