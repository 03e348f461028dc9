/*
 * Implements a byte buffer that grows by replacing its block. The put methods go through
 * ensureCapacity before writing and then advance length_, while consume and reset lower length_
 * and keep the block. A pointer taken from data() therefore goes stale once an append makes the
 * block grow.
 */
#include "player/core/ByteOutputBuffer.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "vm/core/StringUtf8Buffer.h"

#include <cstring>

namespace lumio {

namespace {

constexpr int64_t kGrowthSpare = 8192;

}  // namespace

ByteOutputBuffer::ByteOutputBuffer()
    : data_(static_cast<uint8_t*>(pelgc::systemAlloc(kInitialCapacity))), capacity_(kInitialCapacity) {}

ByteOutputBuffer::~ByteOutputBuffer() { pelgc::systemFree(data_); }

void ByteOutputBuffer::ensureCapacity(int32_t n) {
    if (n < 0) pelgc::GCHeap::abortObjectTooLarge();
    // The sum is taken in 64 bits, so it cannot overflow near the int32 limit. With 1000 bytes
    // used of 1024 and n 100, the new block gets 100 + 2000 + 8192 = 10292 bytes.
    if (int64_t{length_} + n <= capacity_) return;
    // Twice the used length again plus a spare: amortised constant time per byte.
    const int64_t grown = n + 2 * int64_t{length_} + kGrowthSpare;
    if (grown > INT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    auto* block = static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(grown)));
    std::memcpy(block, data_, static_cast<size_t>(length_));
    pelgc::systemFree(data_);
    data_ = block;
    capacity_ = static_cast<int32_t>(grown);
}

void ByteOutputBuffer::reset() {
    std::memset(data_, 0, static_cast<size_t>(capacity_));
    length_ = 0;
}

void ByteOutputBuffer::consume(int32_t n) {
    if (n <= 0) return;
    if (n >= length_) {
        length_ = 0;
        return;
    }
    // Source and destination may overlap, so memcpy would not do here.
    std::memmove(data_, data_ + n, static_cast<size_t>(length_ - n));
    length_ -= n;
}

void ByteOutputBuffer::putLittleEndian(uint64_t value, int32_t bytes) {
    ensureCapacity(bytes);
    // The low byte goes first: 0x1234 with two bytes is stored as 0x34, 0x12.
    for (int32_t i = 0; i < bytes; ++i) data_[length_++] = static_cast<uint8_t>(value >> (8 * i));
}

void ByteOutputBuffer::putU8(uint8_t value) { putLittleEndian(value, 1); }
void ByteOutputBuffer::putU16(uint16_t value) { putLittleEndian(value, 2); }
void ByteOutputBuffer::putU32(uint32_t value) { putLittleEndian(value, 4); }
void ByteOutputBuffer::putU64(uint64_t value) { putLittleEndian(value, 8); }

void ByteOutputBuffer::putBytes(const void* bytes, int32_t n) {
    ensureCapacity(n);
    // Returning here keeps memcpy from being called with a null pointer for empty input.
    if (n == 0) return;
    std::memcpy(data_ + length_, bytes, static_cast<size_t>(n));
    length_ += n;
}

void ByteOutputBuffer::putCString(const char* text) {
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    // Leaves room for the zero byte: length + 1 must still fit in int32.
    if (length >= static_cast<size_t>(INT32_MAX)) pelgc::GCHeap::abortObjectTooLarge();
    putBytes(text, static_cast<int32_t>(length) + 1);
}

void ByteOutputBuffer::putString(const vexcore::String* string) {
    if (string == nullptr) {
        putU8(0);
        return;
    }
    vexcore::StringUtf8Buffer utf8(string);
    putBytes(utf8.data(), utf8.length());
    putU8(0);
}

}  // namespace lumio
