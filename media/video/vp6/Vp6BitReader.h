#pragma once

#include <cstdint>

namespace lumio {

// Plain big-endian bit reader for the first header bytes of a frame. Bytes at or past the end read
// as 0, so a short frame never reads outside its buffer.
class Vp6BitReader {
public:
    void init(const uint8_t* frame, uint32_t frameLength) {
        data_ = frame;
        length_ = frameLength;
        position_ = 0;
        cache_ = loadWord();
        bitsLeft_ = 32;
    }

    // The next n bits (1..16), most significant first.
    [[nodiscard]] uint32_t read(int32_t n) {
        if (bitsLeft_ >= n) {
            const uint32_t result = cache_ >> (32 - n);
            cache_ = n == 32 ? 0 : cache_ << n;
            bitsLeft_ -= n;
            return result;
        }
        const int32_t high = bitsLeft_;
        const uint32_t highBits = high == 0 ? 0 : cache_ >> (32 - high);
        const int32_t low = n - high;
        cache_ = loadWord();
        const uint32_t result = (highBits << low) | (cache_ >> (32 - low));
        cache_ <<= low;
        bitsLeft_ = 32 - low;
        return result;
    }

private:
    uint32_t loadWord() {
        uint32_t word = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const uint32_t at = position_ + uint32_t(i);
            word = (word << 8) | (at < length_ ? data_[at] : 0u);
        }
        position_ += 4;
        return word;
    }

    const uint8_t* data_ = nullptr;
    uint32_t length_ = 0;
    uint32_t cache_ = 0;
    int32_t bitsLeft_ = 0;
    uint32_t position_ = 0;
};

}  // namespace lumio
