#include "vm/core/InstructionReader.h"

namespace vexcore {

InstructionReader::Status InstructionReader::readByte(uint8_t& out) {
    if (atEnd()) return Status::kPastEnd;
    out = bytes_[position_++];
    return Status::kOk;
}

InstructionReader::Status InstructionReader::readU30(uint32_t& out, uint64_t limit) {
    std::size_t cursor = position_;
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (cursor >= bytes_.size()) return Status::kPastEnd;
        const uint8_t byte = bytes_[cursor++];
        // The fifth byte is taken whole: its bits above the fourth fall off the 32-bit result.
        value |= shift == 28 ? static_cast<uint32_t>(byte) << 28 : static_cast<uint32_t>(byte & 0x7F) << shift;
        if (shift == 28 || (byte & 0x80) == 0) break;
    }
    position_ = cursor;
    out = value;
    return value < limit ? Status::kOk : Status::kOutOfRange;
}

InstructionReader::Status InstructionReader::readS24(int32_t& out) {
    if (remaining() < 3) return Status::kPastEnd;
    const uint32_t bits = static_cast<uint32_t>(bytes_[position_]) | static_cast<uint32_t>(bytes_[position_ + 1]) << 8 |
                          static_cast<uint32_t>(bytes_[position_ + 2]) << 16;
    position_ += 3;
    // Sign-extend from bit 23.
    out = static_cast<int32_t>(bits << 8) >> 8;
    return Status::kOk;
}

}  // namespace vexcore
