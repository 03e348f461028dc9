#pragma once

#include <cstdint>

#include "media/video/VideoCodecStatus.h"

namespace lumio {

class SparkCodeTree;
struct SparkCodeList;

// A bit reader and writer over a buffer it does not own. Bits are numbered from the most significant
// bit of the first byte. Errors are sticky: a failed read or write leaves the position where it was,
// records the error (a later one replaces it) and the caller collects it at the end of the picture.
class SparkBitstream {
public:
    // Points the stream at bytes [data, data + bytes): limitBits bits may be read (at most
    // bytes x 8) and reading or writing starts at startBit. Clears the error.
    void attach(uint8_t* data, uint32_t bytes, uint32_t limitBits, uint32_t startBit);
    void attach(const uint8_t* data, uint32_t bytes) { attach(const_cast<uint8_t*>(data), bytes, bytes * 8, 0); }

    // The next n bits (1..32) as an unsigned value; 0 and error kDataEnded when fewer remain.
    uint32_t readBits(int32_t n);
    // The next bit; 0 and error kDataEnded at the limit.
    uint32_t readBit() {
        if (position_ >= limit_) {
            fail(VideoCodecStatus::kDataEnded);
            return 0;
        }
        const uint32_t bit = (data_[position_ >> 3] >> (7 - (position_ & 7))) & 1;
        ++position_;
        return bit;
    }
    // The next n bits as a two's complement value.
    int32_t readSignedBits(int32_t n);
    // One variable-length code of the tree's table: its value, or 0 with error kInvalidData for an
    // impossible pattern and kDataEnded for a code longer than the bits left.
    int32_t readCode(const SparkCodeTree& tree);

    // Writes the low n bits of value; error kOutOfRoom and nothing written when fewer bits are free.
    void writeBits(uint32_t value, int32_t n);
    // Writes the code of value from the list; error kValueNotCoded when the list has none.
    void writeCode(const SparkCodeList& list, int32_t value);
    // Writes zero bits up to the next byte boundary; answers how many.
    int32_t alignToByte();

    [[nodiscard]] VideoCodecStatus error() const { return error_; }
    [[nodiscard]] bool failed() const { return error_ != VideoCodecStatus::kOk; }
    VideoCodecStatus takeError();
    [[nodiscard]] uint32_t position() const { return position_; }
    [[nodiscard]] uint32_t bitsLeft() const { return limit_ - position_; }

private:
    // The 32 bits from the position, zero past the limit.
    [[nodiscard]] uint32_t peek32() const;
    void fail(VideoCodecStatus status) { error_ = status; }

    uint8_t* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t limit_ = 0;
    uint32_t position_ = 0;
    uint32_t free_ = 0;
    VideoCodecStatus error_ = VideoCodecStatus::kOk;
};

}  // namespace lumio
