#include "media/netstream/FlvTagReader.h"

namespace lumio {

namespace {

constexpr size_t kFileHeaderSize = 9;
constexpr size_t kTagHeaderSize = 11;
// Each tag is followed (and the first preceded) by the 32-bit size of the tag before it.
constexpr size_t kPreviousTagSize = 4;

uint32_t readBE(const uint8_t* at, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return value;
}

}  // namespace

bool FlvTagReader::isFlv(const uint8_t* bytes, size_t size) {
    return size >= kFileHeaderSize && bytes[0] == 'F' && bytes[1] == 'L' && bytes[2] == 'V';
}

FlvTagReader::FlvTagReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {
    // The header's last field is its own size; the first tag follows it and the first size field.
    const size_t headerSize = isFlv(bytes, size) ? readBE(bytes + 5, 4) : size;
    position_ = headerSize < kFileHeaderSize ? size : headerSize + kPreviousTagSize;
}

bool FlvTagReader::next(FlvTag& tag, size_t present) {
    const size_t end = present < size_ ? present : size_;
    if (position_ >= end || end - position_ < kTagHeaderSize) return false;
    const uint8_t* header = bytes_ + position_;
    const uint32_t length = readBE(header + 1, 3);
    if (end - position_ - kTagHeaderSize < length) return false;
    tag.type = header[0] & 0x1F;
    // 24 bits of time, then its high byte.
    tag.timeMs = static_cast<int32_t>(readBE(header + 4, 3) | uint32_t(header[7]) << 24);
    tag.body = header + kTagHeaderSize;
    tag.length = length;
    position_ += kTagHeaderSize + length + kPreviousTagSize;
    return true;
}

}  // namespace lumio
