#pragma once

#include <cstdint>

namespace lumio::media {

// The bit stream of ADPCM sound data, read most significant bit first through a 32-bit buffer that
// is topped up a byte at a time. Its place is an offset into the data, so the data block may move or
// grow between reads (rebase).
class AdpcmReader {
public:
    // Reads from the start of the data with an empty buffer.
    void init(const uint8_t* data, int32_t length);
    // The same stream in a data block that moved or grew: the place and the buffer stay.
    void rebase(const uint8_t* data, int32_t length);
    // Tops the buffer up while it holds 24 bits or fewer and data is left.
    void refill();
    // Whether n bits (at most 24) can be read, after a refill.
    [[nodiscard]] bool hasBits(int32_t n);
    // The next n bits (1 to 16), or 0 without consuming any when fewer are left.
    [[nodiscard]] int32_t readBits(int32_t n);
    // Passes n bits: up to 32 through the buffer, more by dropping the buffer and stepping over whole
    // bytes. Answers whether the data held all of them.
    bool skipBits(int64_t n);

    [[nodiscard]] int32_t bitCount() const { return bitCount_; }
    // Bytes taken into the buffer so far.
    [[nodiscard]] int32_t offset() const { return offset_; }

private:
    const uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    int32_t offset_ = 0;
    uint32_t bitBuffer_ = 0;
    int32_t bitCount_ = 0;
};

}  // namespace lumio::media
