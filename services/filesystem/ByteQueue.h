#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace lumio {

// Bytes in arrival order, kept as the blocks they arrived in: appending copies a block once (or adopts
// it), taking copies out of as many blocks as it spans, and dropping frees whole blocks, except the few
// adopted blocks of the largest size seen that it keeps for spareBlock, so that a steady reader and
// writer reuse warm memory instead of faulting in fresh pages. Not synchronised.
class ByteQueue {
public:
    // Spare blocks kept at most.
    static constexpr std::size_t kSpareBlocks = 4;

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }

    void append(const uint8_t* bytes, std::size_t count);
    // Appends the first count bytes of block, which holds capacity bytes, without copying them.
    void adopt(std::unique_ptr<uint8_t[]> block, std::size_t count, std::size_t capacity);
    // A block of capacity bytes: a kept spare when the spares are that size, else a new one.
    [[nodiscard]] std::unique_ptr<uint8_t[]> spareBlock(std::size_t capacity);
    // Calls visit(bytes, length) for the pieces of the first count bytes (at most size()), in order. A
    // queued block's bytes never change and only drop and clear free a block, so the pieces stay
    // readable, even while bytes are appended, until the bytes are taken or dropped.
    template <typename Visit>
    void visitFront(std::size_t count, Visit visit) const {
        count = std::min(count, size_);
        std::size_t offset = headOffset_;
        for (auto block = blocks_.begin(); count > 0; ++block) {
            const std::size_t part = std::min(count, block->size - offset);
            visit(static_cast<const uint8_t*>(block->bytes.get() + offset), part);
            count -= part;
            offset = 0;
        }
    }
    // Drops the first count bytes (at most size()).
    void drop(std::size_t count);
    void clear();

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t size;
        std::size_t capacity;
    };
    // Keeps an emptied head block as a spare when it is as large as the spares, else frees it.
    void recycleHead();

    std::deque<Block> blocks_;
    std::vector<std::unique_ptr<uint8_t[]>> spares_;
    // The capacity of every kept spare.
    std::size_t spareCapacity_ = 0;
    // Bytes of the first block already taken.
    std::size_t headOffset_ = 0;
    std::size_t size_ = 0;
};

}  // namespace lumio
