/*
 * Each read advances the cursor past the value it hands out; one that runs out of bytes changes
 * neither the cursor nor the output.
 */
#include "vm/core/InstructionReader.h"

namespace vexcore {

InstructionReader::Status InstructionReader::readByte(uint8_t& out) {
    if (atEnd()) return Status::kPastEnd;
    out = bytes_[position_++];
    return Status::kOk;
}

InstructionReader::Status InstructionReader::readU30(uint32_t& out, uint64_t limit) {
    const VarIntRead read = readVarInt(bytes_.data() + position_, bytes_.data() + bytes_.size());
    if (read.status == VarIntStatus::kTruncated) return Status::kPastEnd;
    position_ += read.length;
    out = read.u32();
    // limit has 64 bits, so kNoLimit (2^32) lies above every uint32_t and this test then passes.
    return out < limit ? Status::kOk : Status::kOutOfRange;
}

InstructionReader::Status InstructionReader::readS24(int32_t& out) {
    if (remaining() < 3) return Status::kPastEnd;
    // Bytes FE FF FF make 0xFFFFFE, which becomes -2 below.
    const uint32_t bits = static_cast<uint32_t>(bytes_[position_]) | static_cast<uint32_t>(bytes_[position_ + 1]) << 8 |
                          static_cast<uint32_t>(bytes_[position_ + 2]) << 16;
    position_ += 3;
    // Sign-extend from bit 23.
    out = static_cast<int32_t>(bits << 8) >> 8;
    return Status::kOk;
}

}  // namespace vexcore
