#pragma once

#include <cstdint>
#include <cstring>

#include "media/video/VideoCodecStatus.h"
#include "media/video/spark/SparkCodeTables.h"

namespace lumio {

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
    uint32_t readBits(int32_t n) {
        if (n < 1 || n > 32 || bitsLeft() < static_cast<uint32_t>(n)) {
            fail(VideoCodecStatus::kDataEnded);
            return 0;
        }
        const uint32_t value = peek32() >> (32 - n);
        position_ += static_cast<uint32_t>(n);
        return value;
    }
    // The next bit; 0 and error kDataEnded at the limit.
    uint32_t readBit() {
        if (position_ >= limit_) {
            fail(VideoCodecStatus::kDataEnded);
            return 0;
        }
        const uint32_t bit = peek32() >> 31;
        ++position_;
        return bit;
    }
    // The next n bits as a two's complement value.
    int32_t readSignedBits(int32_t n) {
        const uint32_t value = readBits(n);
        const uint32_t sign = 1u << (n - 1);
        return static_cast<int32_t>((value ^ sign) - sign);
    }
    // One variable-length code of the tree's table: its value, or 0 with error kInvalidData for an
    // impossible pattern and kDataEnded for a code longer than the bits left.
    int32_t readCode(const SparkCodeTree& tree) {
        const SparkCodeTree::Entry& entry = tree.lookup(peek32());
        if (entry.length != 0 && entry.length <= bitsLeft()) {
            position_ += entry.length;
            return entry.value;
        }
        // A code cut by the limit, or an impossible pattern unless the bits that make it so lie
        // past the limit.
        fail(entry.length != 0 || bitsLeft() < entry.undecodable ? VideoCodecStatus::kDataEnded
                                                                  : VideoCodecStatus::kInvalidData);
        return 0;
    }
    // The 32 bits from the position, zero past the limit; the position stays.
    [[nodiscard]] uint32_t peek32() {
        uint32_t offset = position_ - cacheStart_;
        if (offset > 32) {
            refill();
            offset = position_ - cacheStart_;
        }
        return static_cast<uint32_t>((cache_ << offset) >> 32);
    }
    // Moves the position n bits on; error kDataEnded and the position kept when fewer remain.
    void skipBits(uint32_t n) {
        if (bitsLeft() < n) {
            fail(VideoCodecStatus::kDataEnded);
            return;
        }
        position_ += n;
    }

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
    // Loads the cache from the byte that holds the position.
    void refill() {
        cacheStart_ = position_ & ~7u;
        const uint32_t byte = cacheStart_ >> 3;
        uint64_t bits = 0;
        if (byte + 8 <= capacity_) {
            std::memcpy(&bits, data_ + byte, 8);
            bits = __builtin_bswap64(bits);
        } else {
            // Bytes past the buffer read as zero.
            for (uint32_t i = 0; i < 8; ++i) bits = bits << 8 | (byte + i < capacity_ ? data_[byte + i] : 0);
        }
        // Bits past the limit read as zero too.
        const uint32_t valid = limit_ > cacheStart_ ? limit_ - cacheStart_ : 0;
        if (valid < 64) bits &= valid == 0 ? 0 : ~uint64_t{0} << (64 - valid);
        cache_ = bits;
    }
    void fail(VideoCodecStatus status) { error_ = status; }

    uint8_t* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t limit_ = 0;
    uint32_t position_ = 0;
    uint32_t free_ = 0;
    // The 64 bits of the stream from bit cacheStart_ (a byte boundary) on, the first in the most
    // significant bit, every bit past the limit zero. A read refills it when fewer than 32 of its bits
    // lie at or after the position; a start past the position, as attaching and writing leave it,
    // marks it stale.
    uint64_t cache_ = 0;
    uint32_t cacheStart_ = 1;
    VideoCodecStatus error_ = VideoCodecStatus::kOk;
};

}  // namespace lumio
