#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace lumio {

// Bytes in arrival order, kept as the blocks they arrived in: appending copies a block once (or adopts
// it), taking copies out of as many blocks as it spans, and dropping frees whole blocks. Not synchronised.
class ByteQueue {
public:
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }

    void append(const uint8_t* bytes, std::size_t count);
    // Appends the first count bytes of block without copying them.
    void adopt(std::unique_ptr<uint8_t[]> block, std::size_t count);
    // Copies the first count bytes (at most size()) into out and drops them.
    void take(uint8_t* out, std::size_t count);
    // Drops the first count bytes (at most size()).
    void drop(std::size_t count) { take(nullptr, count); }
    void clear();

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t size;
    };
    std::deque<Block> blocks_;
    // Bytes of the first block already taken.
    std::size_t headOffset_ = 0;
    std::size_t size_ = 0;
};

}  // namespace lumio
