/*
 * Sets up the stream and does the writing; the reads are inline in the header. Both directions
 * share one position. Reads stop at limit_, while writes are bounded by free_, which attach
 * derives from the buffer's size, so a write may go past the read limit. writeCode and alignToByte
 * both go through writeBits, which keeps position, free room and read cache in step.
 */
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
    // One past the position makes the next peek32 compute an offset of 0xFFFFFFFF, over 32, and so
    // reload the cache.
    cacheStart_ = position_ + 1;
}

void SparkBitstream::writeBits(uint32_t value, int32_t n) {
    if (n < 1 || n > 32 || free_ < static_cast<uint32_t>(n)) {
        fail(VideoCodecStatus::kOutOfRoom);
        return;
    }
    for (int32_t bit = n - 1; bit >= 0; --bit) {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (position_ & 7));
        uint8_t& byte = data_[position_ >> 3];
        // Clears as well as sets, so the buffer need not be zeroed beforehand.
        byte = ((value >> bit) & 1) != 0 ? byte | mask : byte & ~mask;
        ++position_;
    }
    free_ -= static_cast<uint32_t>(n);
    cacheStart_ = position_ + 1;
}

void SparkBitstream::writeCode(const SparkCodeList& list, int32_t value) {
    if (!list.contains(value) || list[value].length == 0) {
        fail(VideoCodecStatus::kValueNotCoded);
        return;
    }
    writeBits(list[value].code, list[value].length);
}

int32_t SparkBitstream::alignToByte() {
    // The outer mask turns 8 into 0: position 13 needs 3 bits, position 16 none.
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
