#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Plain bits of the Huffman-coded coefficient partition, most significant first; bytes past the end
// read as 0.
class Vp6HuffmanReader {
public:
    void init(const uint8_t* begin, const uint8_t* end) {
        data_ = begin;
        available_ = begin < end ? size_t(end - begin) : 0;
        position_ = 0;
        cache_ = 0;
        bits_ = 0;
    }

    [[nodiscard]] uint32_t readBit() {
        if (bits_ == 0) refill();
        const uint32_t bit = cache_ >> 31;
        cache_ <<= 1;
        --bits_;
        return bit;
    }

    // n bits (0..16), the most significant first.
    [[nodiscard]] uint32_t read(int32_t n) {
        uint32_t result = 0;
        for (int32_t i = 0; i < n; ++i) result = (result << 1) | readBit();
        return result;
    }

private:
    void refill() {
        cache_ = 0;
        for (int32_t i = 0; i < 4; ++i) {
            cache_ = (cache_ << 8) | (position_ < available_ ? data_[position_] : 0u);
            ++position_;
        }
        bits_ = 32;
    }

    const uint8_t* data_ = nullptr;
    size_t available_ = 0;
    size_t position_ = 0;
    uint32_t cache_ = 0;
    int32_t bits_ = 0;
};

}  // namespace lumio
