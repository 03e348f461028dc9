#pragma once

#include <cstdint>

namespace lumio {

// The bytes of a movie record that filters are read from: a buffer with a length (-1 when not set),
// a read position, an end position and an error flag. Every read is bounded: a value that runs past
// the end or the length reads as 0 and sets the error flag.
class FilterRecordStream {
public:
    FilterRecordStream(const uint8_t* data, int64_t end, int64_t length = -1, int64_t position = 0)
        : data_(data), length_(length), position_(position), end_(end) {}

    [[nodiscard]] uint8_t readU8();
    [[nodiscard]] uint16_t readU16();
    [[nodiscard]] uint32_t readU32();
    [[nodiscard]] float readFloat();
    // 32-bit fixed point with 16 fraction bits.
    [[nodiscard]] double readUnsignedFixed();
    [[nodiscard]] double readSignedFixed();
    // Bytes R, G, B, A as 0xAARRGGBB.
    [[nodiscard]] uint32_t readRgba();

    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] int64_t length() const { return length_; }
    [[nodiscard]] int64_t position() const { return position_; }
    [[nodiscard]] int64_t end() const { return end_; }
    [[nodiscard]] bool hasError() const { return error_; }
    void setError() { error_ = true; }
    // Whether a set length has been reached.
    [[nodiscard]] bool atLength() const { return length_ >= 0 && position_ >= length_; }

private:
    // The bytes [position, position + count) when all are readable, else null (error flag set,
    // position moved to the limit).
    [[nodiscard]] const uint8_t* take(int64_t count);

    const uint8_t* data_;
    int64_t length_;
    int64_t position_;
    int64_t end_;
    bool error_ = false;
};

}  // namespace lumio
