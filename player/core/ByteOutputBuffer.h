#pragma once

#include <cstdint>

namespace vexcore {
class String;
}

namespace lumio {

// The growable byte sink in which the engine assembles byte-coded messages (debugger protocol, socket
// queues) before sending them. Multi-byte values are little-endian. The buffer appends; the owner reads
// data() and length(), drops what it has sent from the front, and resets or destroys it.
//
// Invariant: 0 <= length <= capacity; the block never shrinks.
class ByteOutputBuffer {
public:
    static constexpr int32_t kInitialCapacity = 1024;

    ByteOutputBuffer();
    virtual ~ByteOutputBuffer();
    ByteOutputBuffer(const ByteOutputBuffer&) = delete;
    ByteOutputBuffer& operator=(const ByteOutputBuffer&) = delete;

    // Makes room for n more bytes: the new capacity is n + 2 x length + 8 KiB. A capacity past the int32
    // range (or a negative n) stops the process (too-large abort).
    void ensureCapacity(int32_t n);

    void putU8(uint8_t value);
    void putU16(uint16_t value);
    void putU32(uint32_t value);
    void putU64(uint64_t value);
    void putBytes(const void* bytes, int32_t n);
    // The text and its zero byte; null writes one zero byte.
    void putCString(const char* text);
    // The string's UTF-8 form and a zero byte; null or empty writes one zero byte.
    void putString(const vexcore::String* string);

    // Forgets the bytes written and zeroes the block, which stays.
    void reset();
    // Drops the first n bytes (all of them when n is the length or more; none when n is not positive):
    // the rest moves to the front.
    void consume(int32_t n);

    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] int32_t length() const { return length_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }

private:
    void putLittleEndian(uint64_t value, int32_t bytes);

    uint8_t* data_;
    int32_t capacity_;
    int32_t length_ = 0;
};

}  // namespace lumio
