#pragma once

#include "vm/workers/SharedItem.h"

#include <cstdint>
#include <memory>

namespace vexcore {

// A first-in first-out ring of shared items (the messages waiting on a channel). It starts with 16
// slots and grows by 16 when full; items still queued are destroyed with the queue. No lock of its own:
// the channel holds its monitor around every call.
class ItemQueue {
public:
    static constexpr int32_t kInitialCapacity = 16;
    static constexpr int32_t kGrowth = 16;

    ItemQueue();
    ~ItemQueue();
    ItemQueue(const ItemQueue&) = delete;
    ItemQueue& operator=(const ItemQueue&) = delete;

    void push(std::unique_ptr<SharedItem> item);
    // The oldest item, or null when the queue is empty.
    [[nodiscard]] std::unique_ptr<SharedItem> pop();

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] bool isEmpty() const { return count_ == 0; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }

private:
    void grow();

    std::unique_ptr<std::unique_ptr<SharedItem>[]> slots_;
    int32_t capacity_ = kInitialCapacity;
    int32_t readIndex_ = 0;
    int32_t count_ = 0;
};

}  // namespace vexcore
