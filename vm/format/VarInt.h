#pragma once

// The variable-length integers of the block format: seven bits per byte, low group first, the top
// bit set on every byte but the last, at most five bytes. This is the one decoder of them; every
// reader of blocks (the VM's parser, verifier, interpreter and debugger, the compiler's block
// reader) calls it and keeps its own way of reporting bad input.

#include <cstddef>
#include <cstdint>

namespace vexcore {

inline constexpr std::size_t kVarIntMaxBytes = 5;
// Values of a u30 field lie below this.
inline constexpr std::uint32_t kU30Limit = std::uint32_t{1} << 30;

enum class VarIntStatus : std::uint8_t {
    kOk,            // the last byte came within five bytes
    kTruncated,     // the end came before the last byte
    kUnterminated,  // the fifth byte still has its continuation bit; the value holds all five
};

struct VarIntRead {
    // Every bit the groups carried: up to 35, so a caller can tell values beyond 32 bits.
    std::uint64_t value = 0;
    // Bytes taken (on kTruncated: the bytes there were).
    std::size_t length = 0;
    VarIntStatus status = VarIntStatus::kOk;

    // The value as 32 bits; bits above fall off, as every 32-bit field of the format reads them.
    [[nodiscard]] constexpr std::uint32_t u32() const { return static_cast<std::uint32_t>(value); }
};

// Reads the integer that starts at p, never touching a byte at or past end.
[[nodiscard]] constexpr VarIntRead readVarInt(const std::uint8_t* p, const std::uint8_t* end) {
    VarIntRead read;
    for (std::size_t index = 0; index < kVarIntMaxBytes; ++index) {
        if (p + index >= end) {
            read.status = VarIntStatus::kTruncated;
            return read;
        }
        const std::uint8_t byte = p[index];
        read.value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * index);
        read.length = index + 1;
        if ((byte & 0x80) == 0) return read;
    }
    read.status = VarIntStatus::kUnterminated;
    return read;
}

// Reads the integer at p and moves p past it, without any check: only for code the verifier has
// accepted, where every operand lies inside the body. Takes at most five bytes; the fifth gives
// bits 28 to 31 whatever its top bit says, as readVarInt(...).u32() does.
[[nodiscard]] inline std::uint32_t readVarIntUnchecked(const std::uint8_t*& p) {
    std::uint32_t result = p[0];
    if ((result & 0x80) == 0) {
        p += 1;
        return result;
    }
    result = (result & 0x7F) | (std::uint32_t{p[1]} << 7);
    if ((result & 0x4000) == 0) {
        p += 2;
        return result;
    }
    result = (result & 0x3FFF) | (std::uint32_t{p[2]} << 14);
    if ((result & 0x200000) == 0) {
        p += 3;
        return result;
    }
    result = (result & 0x1FFFFF) | (std::uint32_t{p[3]} << 21);
    if ((result & 0x10000000) == 0) {
        p += 4;
        return result;
    }
    result = (result & 0xFFFFFFF) | (static_cast<std::uint32_t>(p[4] & 0x0F) << 28);
    p += 5;
    return result;
}

}  // namespace vexcore
