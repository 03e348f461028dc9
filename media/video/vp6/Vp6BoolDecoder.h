#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// The arithmetic decoder of yes/no decisions that codes nearly all of a frame. A probability is the
// chance of a 0 in 256ths. The interval arithmetic has to match the encoder's bit for bit; bytes at
// or past the end read as 0, so truncated data decodes to something and never reads past the buffer.
class Vp6BoolDecoder {
public:
    void init(const uint8_t* begin, const uint8_t* end) {
        data_ = begin;
        available_ = begin < end ? size_t(end - begin) : 0;
        range_ = 255;
        value_ = 0;
        for (size_t i = 0; i < 4; ++i) value_ = (value_ << 8) | (i < available_ ? data_[i] : 0u);
        bitCount_ = 8;
        position_ = 4;
    }

    // One decision at probability (1..255) of a 0.
    [[nodiscard]] uint32_t decodeBool(uint32_t probability) {
        const uint32_t split = 1 + (((range_ - 1) * probability) >> 8);
        const uint32_t bigSplit = split << 24;
        uint32_t bit;
        if (value_ < bigSplit) {
            range_ = split;
            bit = 0;
        } else {
            range_ -= split;
            value_ -= bigSplit;
            bit = 1;
        }
        while (range_ < 128) {
            range_ <<= 1;
            shift();
        }
        return bit;
    }

    // One decision at one half with its own arithmetic: the interval is halved and shifted exactly
    // once, so after a 0 from range 255 the range is 256 for the next decision.
    [[nodiscard]] uint32_t decodeBit() {
        const uint32_t split = (range_ + 1) >> 1;
        const uint32_t bigSplit = split << 24;
        uint32_t bit;
        if (value_ < bigSplit) {
            range_ = split << 1;
            bit = 0;
        } else {
            range_ = (range_ - split) << 1;
            value_ -= bigSplit;
            bit = 1;
        }
        shift();
        return bit;
    }

    // n bits at one half, the most significant first.
    [[nodiscard]] uint32_t decodeLiteral(int32_t n) {
        uint32_t result = 0;
        for (int32_t i = 0; i < n; ++i) result = (result << 1) | decodeBit();
        return result;
    }

    // A probability sent in a model update: 7 bits v, stored as 2v, or 1 for 0.
    [[nodiscard]] uint8_t decodeProbability() {
        const uint32_t v = decodeLiteral(7) << 1;
        return uint8_t(v == 0 ? 1 : v);
    }

    [[nodiscard]] uint32_t range() const { return range_; }

private:
    void shift() {
        value_ <<= 1;
        if (--bitCount_ == 0) {
            if (position_ < available_) {
                value_ |= data_[position_];
                ++position_;
            }
            bitCount_ = 8;
        }
    }

    uint32_t range_ = 255;
    uint32_t value_ = 0;
    int32_t bitCount_ = 8;
    size_t position_ = 0;
    const uint8_t* data_ = nullptr;
    size_t available_ = 0;
};

}  // namespace lumio
