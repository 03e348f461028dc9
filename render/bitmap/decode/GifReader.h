#pragma once

#include <cstdint>

namespace lumio {

class SBitmapCore;

// A GIF colour table: the entry count and 256 Argb32 entries, opaque; entries past the count are 0.
struct GifColorTable {
    int32_t count = 0;
    uint32_t entries[256] = {};
};

// The byte-level input of the GIF decoder: the whole file in memory, its read position, and the store
// the decoder writes. Every read stays inside the file.
class GifReader {
public:
    GifReader(const uint8_t* data, int32_t size, SBitmapCore* bitmap)
        : data_(data), size_(size < 0 ? 0 : size), bitmap_(bitmap) {}

    // One data sub-block into destination (room for 255 bytes): its length, 0 for the terminator, or -1
    // when the length byte or the data lie beyond the file (then past the length byte already).
    [[nodiscard]] int32_t readSubBlock(uint8_t* destination);
    // count entries of red, green, blue; false when the file ends first (complete entries stay).
    [[nodiscard]] bool readColorTable(int32_t count, GifColorTable& table);
    // The next byte, or -1 at the end of the file.
    [[nodiscard]] int32_t readByte();
    // Whether n more bytes are present.
    [[nodiscard]] bool has(int32_t n) const { return data_ != nullptr && int64_t{position_} + n <= size_; }
    [[nodiscard]] const uint8_t* here() const { return data_ + position_; }
    void advance(int32_t n) { position_ += static_cast<uint32_t>(n); }

    [[nodiscard]] uint32_t position() const { return position_; }
    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] SBitmapCore* bitmap() const { return bitmap_; }

private:
    const uint8_t* data_;
    int32_t size_;
    SBitmapCore* bitmap_;
    uint32_t position_ = 0;
};

}  // namespace lumio
