#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexcore {

// A growable run of bytes from the byte-array allocator, owned until it is handed to a ByteArray
// (release). Nothing here throws: a failed reservation answers false and leaves the contents as
// they were, so codecs can run the compression libraries to completion and report afterwards.
// Capacities stay below the byte-array length limit.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Capacity of at least minimum, keeping the contents (new bytes are zero); grows by doubling.
    [[nodiscard]] bool reserve(uint64_t minimum);
    // Capacity of exactly capacity (when more than now), keeping the contents.
    [[nodiscard]] bool reserveExactly(uint64_t capacity);
    [[nodiscard]] bool append(std::span<const uint8_t> bytes);

    [[nodiscard]] uint8_t* data() { return data_; }
    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] uint32_t length() const { return length_; }
    // Within the capacity.
    void setLength(uint32_t length) { length_ = length; }
    [[nodiscard]] std::span<const uint8_t> bytes() const { return {data_, length_}; }

    // Hands the bytes over (the caller frees them with ByteBufferAllocator::release); the buffer
    // is empty afterwards.
    [[nodiscard]] uint8_t* release();

private:
    uint8_t* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
};

}  // namespace vexcore
