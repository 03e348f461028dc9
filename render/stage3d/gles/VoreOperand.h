#pragma once

#include "render/stage3d/VoreProgram.h"

#include <cstdint>

namespace lumio::voreop {

// Field access on the raw words of VORE operands, as the lowering pass rewrites them. A source is
// the 8 bytes of an operand read as one little-endian 64-bit word (number, indirect offset,
// swizzle, type, index type, index select, flags); a destination the 4 bytes as one 32-bit word
// (number, mask, type).

[[nodiscard]] constexpr uint32_t number(uint64_t source) { return static_cast<uint16_t>(source); }
[[nodiscard]] constexpr uint32_t offset(uint64_t source) { return static_cast<uint8_t>(source >> 16); }
[[nodiscard]] constexpr uint8_t swizzle(uint64_t source) { return static_cast<uint8_t>(source >> 24); }
[[nodiscard]] constexpr uint32_t type(uint64_t source) { return static_cast<uint8_t>(source >> 32); }
[[nodiscard]] constexpr uint32_t indexType(uint64_t source) { return static_cast<uint8_t>(source >> 40); }
[[nodiscard]] constexpr uint32_t indexSelect(uint64_t source) { return static_cast<uint8_t>(source >> 48) & 3; }
[[nodiscard]] constexpr bool indirect(uint64_t source) { return ((source >> 56) & vore::kIndirectBit) != 0; }

[[nodiscard]] constexpr uint64_t withSwizzle(uint64_t source, uint8_t value) {
    return (source & ~(uint64_t{0xFF} << 24)) | (uint64_t{value} << 24);
}
[[nodiscard]] constexpr uint64_t withNumber(uint64_t source, uint32_t value) {
    return (source & ~uint64_t{0xFFFF}) | (value & 0xFFFF);
}
[[nodiscard]] constexpr uint64_t withOffset(uint64_t source, uint32_t value) {
    return (source & ~(uint64_t{0xFF} << 16)) | (uint64_t{value & 0xFF} << 16);
}
// A direct read of register `number` of `type`.
[[nodiscard]] constexpr uint64_t makeSource(VoreRegister registerType, uint32_t registerNumber, uint8_t sourceSwizzle) {
    return (registerNumber & 0xFFFF) | (uint64_t{sourceSwizzle} << 24) | (uint64_t{static_cast<uint8_t>(registerType)} << 32);
}

[[nodiscard]] constexpr uint32_t destNumber(uint32_t destination) { return destination & 0xFFFF; }
[[nodiscard]] constexpr uint8_t destMask(uint32_t destination) { return static_cast<uint8_t>(destination >> 16); }
[[nodiscard]] constexpr uint32_t destType(uint32_t destination) { return destination >> 24; }
[[nodiscard]] constexpr uint32_t makeDestination(VoreRegister registerType, uint32_t registerNumber, uint8_t mask) {
    return (registerNumber & 0xFFFF) | (uint32_t{mask} << 16) | (uint32_t{static_cast<uint8_t>(registerType)} << 24);
}
[[nodiscard]] constexpr uint32_t withMask(uint32_t destination, uint8_t mask) {
    return (destination & 0xFF00FFFF) | (uint32_t{mask} << 16);
}

// The swizzle field (0 x to 3 w) that feeds `component`.
[[nodiscard]] constexpr uint32_t field(uint8_t sourceSwizzle, uint32_t component) {
    return (sourceSwizzle >> (2 * component)) & 3;
}
[[nodiscard]] constexpr bool isScalarSwizzle(uint8_t sourceSwizzle) {
    return sourceSwizzle == 0x00 || sourceSwizzle == 0x55 || sourceSwizzle == 0xAA || sourceSwizzle == 0xFF;
}
// The swizzle with its w field made equal to its z field (xyz reads that ignore w).
[[nodiscard]] constexpr uint8_t wFromZ(uint8_t sourceSwizzle) {
    return static_cast<uint8_t>((sourceSwizzle & 0x3F) | (field(sourceSwizzle, 2) << 6));
}

// Sampler operand fields (the special flags and the read format).
[[nodiscard]] constexpr uint32_t samplerFormat(uint64_t sampler) { return static_cast<uint32_t>(sampler >> 40) & 0xF; }
[[nodiscard]] constexpr uint32_t samplerSpecial(uint64_t sampler) { return static_cast<uint32_t>(sampler >> 48) & 0xF; }
[[nodiscard]] constexpr uint32_t samplerDimension(uint64_t sampler) { return static_cast<uint32_t>(sampler >> 44) & 0xF; }
[[nodiscard]] constexpr int32_t samplerLodBias(uint64_t sampler) { return static_cast<int8_t>(sampler >> 16); }
[[nodiscard]] constexpr uint64_t withSamplerSpecial(uint64_t sampler, uint32_t flags) {
    return (sampler & ~kVoreSamplerSpecialMask) | (uint64_t{flags & 0xF} << 48);
}
inline constexpr uint32_t kSamplerAlphaTexture = 8;  // the special flag of the alpha half of a split texture

[[nodiscard]] constexpr bool isType(uint64_t source, VoreRegister registerType) {
    return type(source) == static_cast<uint32_t>(registerType);
}
[[nodiscard]] constexpr bool isDestType(uint32_t destination, VoreRegister registerType) {
    return destType(destination) == static_cast<uint32_t>(registerType);
}

}  // namespace lumio::voreop
