#include "media/video/spark/SparkBitstream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/video/spark/SparkCodeTables.h"

namespace lumio {

namespace {
// The writer never touches the last three bytes of its buffer.
constexpr uint32_t kWriterReserveBits = 24;
}  // namespace

void SparkBitstream::attach(uint8_t* data, uint32_t bytes, uint32_t limitBits, uint32_t startBit) {
    data_ = data;
    // Bit positions are 32-bit: longer buffers are read as far as they reach.
    capacity_ = data != nullptr ? std::min<uint32_t>(bytes, UINT32_MAX / 8) : 0;
    limit_ = limitBits < capacity_ * 8 ? limitBits : capacity_ * 8;
    position_ = startBit < limit_ ? startBit : limit_;
    const uint32_t room = capacity_ * 8 > kWriterReserveBits ? capacity_ * 8 - kWriterReserveBits : 0;
    free_ = room > position_ ? room - position_ : 0;
    error_ = VideoCodecStatus::kOk;
}

uint32_t SparkBitstream::peek32() const {
    // Five bytes cover 32 bits from any bit offset; bytes past the buffer read as zero.
    const uint32_t byte = position_ >> 3;
    uint64_t window = 0;
    if (byte + 8 <= capacity_) {
        std::memcpy(&window, data_ + byte, 8);
        window = __builtin_bswap64(window) >> 24;
    } else {
        for (uint32_t i = 0; i < 5; ++i) window = window << 8 | (byte + i < capacity_ ? data_[byte + i] : 0);
    }
    uint32_t bits = static_cast<uint32_t>(window >> (8 - (position_ & 7)));
    // Bits past the limit read as zero too.
    const uint32_t left = bitsLeft();
    if (left < 32) bits &= left == 0 ? 0 : ~0u << (32 - left);
    return bits;
}

uint32_t SparkBitstream::readBits(int32_t n) {
    if (n < 1 || n > 32 || bitsLeft() < static_cast<uint32_t>(n)) {
        fail(VideoCodecStatus::kDataEnded);
        return 0;
    }
    const uint32_t value = peek32() >> (32 - n);
    position_ += static_cast<uint32_t>(n);
    return value;
}

int32_t SparkBitstream::readSignedBits(int32_t n) {
    const uint32_t value = readBits(n);
    const uint32_t sign = 1u << (n - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

int32_t SparkBitstream::readCode(const SparkCodeTree& tree) {
    const uint32_t window = peek32();
    const uint32_t left = bitsLeft();
    int32_t table = 0;
    for (int32_t depth = 0; depth < 4; ++depth) {
        const SparkCodeTree::Entry& entry = tree.entry(table, (window >> (24 - 8 * depth)) & 0xFF);
        if (entry.length != 0) {
            if (entry.length > left) break;
            position_ += entry.length;
            return entry.value;
        }
        if (entry.next == 0) {
            // An impossible pattern, unless the bits that made it so lie past the end.
            fail(left < static_cast<uint32_t>(8 * (depth + 1)) ? VideoCodecStatus::kDataEnded
                                                                : VideoCodecStatus::kInvalidData);
            return 0;
        }
        table = entry.next;
    }
    fail(VideoCodecStatus::kDataEnded);
    return 0;
}

void SparkBitstream::writeBits(uint32_t value, int32_t n) {
    if (n < 1 || n > 32 || free_ < static_cast<uint32_t>(n)) {
        fail(VideoCodecStatus::kOutOfRoom);
        return;
    }
    for (int32_t bit = n - 1; bit >= 0; --bit) {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (position_ & 7));
        uint8_t& byte = data_[position_ >> 3];
        byte = ((value >> bit) & 1) != 0 ? byte | mask : byte & ~mask;
        ++position_;
    }
    free_ -= static_cast<uint32_t>(n);
}

void SparkBitstream::writeCode(const SparkCodeList& list, int32_t value) {
    if (!list.contains(value) || list[value].length == 0) {
        fail(VideoCodecStatus::kValueNotCoded);
        return;
    }
    writeBits(list[value].code, list[value].length);
}

int32_t SparkBitstream::alignToByte() {
    const int32_t pad = static_cast<int32_t>((8 - (position_ & 7)) & 7);
    if (pad > 0) writeBits(0, pad);
    return pad;
}

VideoCodecStatus SparkBitstream::takeError() {
    const VideoCodecStatus error = error_;
    error_ = VideoCodecStatus::kOk;
    return error;
}

}  // namespace lumio
