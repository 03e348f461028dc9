/*
 * Decodes little-endian record values byte by byte, independent of host byte order and alignment.
 * Bounds are checked in take alone, and failed reads give 0, so a caller can read a whole record
 * and test the flag afterwards.
 */
#include "render/filters/FilterRecordStream.h"

#include <algorithm>
#include <cstring>

namespace lumio {

const uint8_t* FilterRecordStream::take(int64_t count) {
    const int64_t limit = length_ >= 0 ? std::min(length_, end_) : end_;
    if (data_ == nullptr || position_ < 0 || position_ > limit || limit - position_ < count) {
        error_ = true;
        // Moving to the limit makes later reads fail too: with length 10, end 12 and position 8, a
        // 4-byte read fails and leaves position 10.
        if (position_ >= 0 && position_ < limit) position_ = limit;
        return nullptr;
    }
    const uint8_t* at = data_ + position_;
    position_ += count;
    return at;
}

uint8_t FilterRecordStream::readU8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

uint16_t FilterRecordStream::readU16() {
    const uint8_t* p = take(2);
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t FilterRecordStream::readU32() {
    const uint8_t* p = take(4);
    return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                   static_cast<uint32_t>(p[3]) << 24
             : 0;
}

float FilterRecordStream::readFloat() {
    const uint32_t bits = readU32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double FilterRecordStream::readUnsignedFixed() { return readU32() / 65536.0; }

// The cast makes the top bit a sign: 0xFFFF8000 gives -0.5, where the unsigned read gives 65535.5.
double FilterRecordStream::readSignedFixed() { return static_cast<int32_t>(readU32()) / 65536.0; }

uint32_t FilterRecordStream::readRgba() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace lumio
