#include "services/filesystem/ByteQueue.h"

#include <algorithm>
#include <cstring>

namespace lumio {

void ByteQueue::append(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    std::unique_ptr<uint8_t[]> block = std::make_unique_for_overwrite<uint8_t[]>(count);
    std::memcpy(block.get(), bytes, count);
    adopt(std::move(block), count, count);
}

void ByteQueue::adopt(std::unique_ptr<uint8_t[]> block, std::size_t count, std::size_t capacity) {
    if (count == 0) return;
    blocks_.push_back({std::move(block), count, capacity});
    size_ += count;
}

std::unique_ptr<uint8_t[]> ByteQueue::spareBlock(std::size_t capacity) {
    if (!spares_.empty() && spareCapacity_ == capacity) {
        std::unique_ptr<uint8_t[]> spare = std::move(spares_.back());
        spares_.pop_back();
        return spare;
    }
    return std::make_unique_for_overwrite<uint8_t[]>(capacity);
}

void ByteQueue::recycleHead() {
    Block& head = blocks_.front();
    if (head.capacity > spareCapacity_) {
        // Larger blocks replace the smaller spares, which no later request of this size could use.
        spares_.clear();
        spareCapacity_ = head.capacity;
    }
    if (head.capacity == spareCapacity_ && spares_.size() < kSpareBlocks) spares_.push_back(std::move(head.bytes));
    blocks_.pop_front();
}

void ByteQueue::drop(std::size_t count) {
    count = std::min(count, size_);
    size_ -= count;
    while (count > 0) {
        const std::size_t part = std::min(count, blocks_.front().size - headOffset_);
        headOffset_ += part;
        count -= part;
        if (headOffset_ == blocks_.front().size) {
            recycleHead();
            headOffset_ = 0;
        }
    }
}

void ByteQueue::clear() {
    while (!blocks_.empty()) recycleHead();
    headOffset_ = 0;
    size_ = 0;
}

}  // namespace lumio
