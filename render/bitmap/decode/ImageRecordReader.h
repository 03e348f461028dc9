#pragma once

#include <cstdint>

namespace lumio {

// A bounded cursor over one image record: little-endian fields and the movie tag header. A read past
// the end sets the sticky error flag and yields zero.
class ImageRecordReader {
public:
    static constexpr int kTagIncomplete = -1;
    static constexpr int kTagDamaged = -2;

    ImageRecordReader() = default;
    ImageRecordReader(const uint8_t* data, int32_t length) : data_(data), length_(length), end_(length) {}

    // Reads a tag header: the code (its end becomes the reader's end), kTagIncomplete when the header or
    // body lies past the data, kTagDamaged for a negative long length.
    int readTagHeader();

    [[nodiscard]] uint8_t readU8();
    [[nodiscard]] uint16_t readU16();
    [[nodiscard]] uint32_t readU32();
    void skip(int32_t n);

    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] const uint8_t* here() const { return data_ + position_; }
    [[nodiscard]] int32_t position() const { return position_; }
    void setPosition(int32_t position) { position_ = position; }
    [[nodiscard]] int32_t end() const { return end_; }
    void setEnd(int32_t end) { end_ = end < length_ ? end : length_; }
    [[nodiscard]] int32_t remaining() const { return end_ > position_ ? end_ - position_ : 0; }
    [[nodiscard]] bool failed() const { return error_; }

private:
    // The position when n bytes can be read there; else the error flag is set and -1 answered.
    [[nodiscard]] int32_t take(int32_t n);

    const uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    int32_t position_ = 0;
    int32_t end_ = 0;
    bool error_ = false;
};

}  // namespace lumio
