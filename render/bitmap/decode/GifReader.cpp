/*
 * Walks a GIF file held in memory with one cursor shared by the sub-block, colour table and byte
 * reads. Each read asks has() before it touches data_; a failed read may still have moved the
 * cursor, past the length byte or past complete table entries.
 */
#include "render/bitmap/decode/GifReader.h"

#include <cstring>

namespace lumio {

int32_t GifReader::readSubBlock(uint8_t* destination) {
    if (data_ == nullptr || !has(1)) return -1;
    const int32_t length = data_[position_++];
    if (!has(length)) return -1;
    std::memcpy(destination, data_ + position_, static_cast<size_t>(length));
    position_ += static_cast<uint32_t>(length);
    return length;
}

bool GifReader::readColorTable(int32_t count, GifColorTable& table) {
    table.count = count;
    std::memset(table.entries, 0, sizeof table.entries);
    if (data_ == nullptr) return false;
    for (int32_t i = 0; i < count && i < 256; ++i) {
        if (!has(3)) return false;
        const uint8_t* p = data_ + position_;
        table.entries[i] = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        position_ += 3;
    }
    return true;
}

int32_t GifReader::readByte() { return has(1) ? data_[position_++] : -1; }

}  // namespace lumio
