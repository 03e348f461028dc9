/*
 * Grows and moves a single owned block of bytes, reporting failure by return value. Appending asks
 * reserve for room, reserve picks a capacity, and reserveExactly does the allocation and copying,
 * so a pointer from data() may be stale after any of them.
 */
#include "vm/bytearray/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "vm/bytearray/ByteArrayLimits.h"
#include "vm/bytearray/ByteBufferAllocator.h"

namespace vexcore {

ByteBuffer::~ByteBuffer() { ByteBufferAllocator::release(data_); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    // Without this test a self-move would free the bytes it is about to keep.
    if (this != &other) {
        ByteBufferAllocator::release(data_);
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

bool ByteBuffer::reserve(uint64_t minimum) {
    if (minimum <= capacity_) return true;
    // Double, with the byte-array floor, but never past the limit the minimum itself respects.
    const uint64_t doubled = std::max<uint64_t>({minimum, uint64_t{capacity_} * 2, bytearraylimits::kMinimumCapacity});
    // A minimum at or over the limit is passed on unchanged so that reserveExactly refuses it;
    // clamping it would report success with too little room.
    return reserveExactly(minimum >= bytearraylimits::kMaxLength
                              ? minimum
                              : std::min<uint64_t>(doubled, bytearraylimits::kMaxLength - 1));
}

bool ByteBuffer::reserveExactly(uint64_t capacity) {
    if (capacity <= capacity_) return true;
    if (capacity >= bytearraylimits::kMaxLength) return false;
    auto* fresh = static_cast<uint8_t*>(ByteBufferAllocator::allocate(capacity));
    if (fresh == nullptr) return false;
    // Only the first length_ bytes move, so bytes written directly through data() need setLength
    // before the buffer grows. The test also avoids copying from a null data_.
    if (length_ != 0) std::memcpy(fresh, data_, length_);
    ByteBufferAllocator::release(data_);
    data_ = fresh;
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
}

bool ByteBuffer::append(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    // The sum is taken in 64 bits and cannot wrap to a small request. The span must not point into
    // this buffer, because growing frees the old block.
    if (!reserve(uint64_t{length_} + bytes.size())) return false;
    std::memcpy(data_ + length_, bytes.data(), bytes.size());
    length_ += static_cast<uint32_t>(bytes.size());
    return true;
}

uint8_t* ByteBuffer::release() {
    capacity_ = 0;
    length_ = 0;
    return std::exchange(data_, nullptr);
}

}  // namespace vexcore
