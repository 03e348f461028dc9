#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vm/format/VarInt.h"

namespace vexcore {

// A cursor over bytecode that never reads past the end of its range: every read checks the bytes
// left first, and a read that fails leaves the cursor where it was.
class InstructionReader {
public:
    enum class Status : uint8_t {
        kOk,
        kPastEnd,     // fewer bytes left than the value needs
        kOutOfRange,  // a variable-length integer at or above its field's limit
    };

    // A field without a limit of its own (pushshort's immediate).
    static constexpr uint64_t kNoLimit = uint64_t{1} << 32;

    explicit InstructionReader(std::span<const uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position < bytes.size() ? position : bytes.size()) {}

    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }
    [[nodiscard]] bool atEnd() const { return position_ >= bytes_.size(); }

    [[nodiscard]] Status readByte(uint8_t& out);
    // A variable-length integer (VarInt.h). A fifth byte ends the value whatever its bit 7; only
    // its low four bits land in the result. Index, count and offset fields stay below 2^30; a value
    // at or above limit is kOutOfRange (the cursor still moves past it).
    [[nodiscard]] Status readU30(uint32_t& out, uint64_t limit = kU30Limit);
    // Three bytes, little-endian, the highest sign-extended.
    [[nodiscard]] Status readS24(int32_t& out);

private:
    std::span<const uint8_t> bytes_;
    std::size_t position_;
};

}  // namespace vexcore
