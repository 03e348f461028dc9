/*
 * Decodes bytecode tokens into fields and works on swizzle bytes, which hold four 2-bit component
 * numbers, the first in the lowest bits.
 */
#include "render/stage3d/VoreProgram.h"

namespace lumio {

namespace {

uint64_t voreLoadU64(const uint8_t* bytes) {
    return uint64_t{vore::readU32LE(bytes)} | (uint64_t{vore::readU32LE(bytes + 4)} << 32);
}

VoreSource voreDecodeSource(const uint8_t* bytes) {
    return VoreSource{static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)), bytes[2], bytes[3], bytes[4], bytes[5],
                      bytes[6], bytes[7]};
}

constexpr std::array<uint8_t, 9> kNativeSwizzles = {0x00, 0x55, 0xAA, 0xFF, 0xE4, 0x1B, 0xC9, 0xD2, 0xF0};
constexpr std::array<uint8_t, 8> kNativeSwizzleCandidates = {0x00, 0x55, 0xAA, 0xFF, 0xE4, 0xC9, 0xD2, 0x1B};

}  // namespace

// Needs 24 readable bytes: opcode at 0, destination at 4, sources at 8 and 16. Each source is kept
// both split into fields and raw.
VoreToken VoreToken::read(const uint8_t* bytes) {
    VoreToken token{};
    token.opcode = vore::readU32LE(bytes);
    token.destination = VoreDestination{static_cast<uint16_t>(bytes[4] | (bytes[5] << 8)), bytes[6], bytes[7]};
    for (int index = 0; index < 2; ++index) {
        const uint8_t* operand = bytes + 8 + 8 * index;
        token.sources[index] = voreDecodeSource(operand);
        token.sourceBits[index] = voreLoadU64(operand);
    }
    return token;
}

// Only the low two bits count; 2 gives 0xAA.
uint8_t replicateComponent(uint32_t component) {
    const uint32_t field = component & 3;
    return static_cast<uint8_t>(field | (field << 2) | (field << 4) | (field << 6));
}

bool isNativeSwizzle(uint8_t swizzle) {
    for (uint8_t native : kNativeSwizzles) {
        if (native == swizzle) return true;
    }
    return false;
}

// Components outside the mask are free, so each candidate fills them in turn and the first native
// result wins. Mask 7 with 0x24 fails for 0x00, 0x55 and 0xAA, then 0xFF supplies the last field
// and gives 0xE4.
uint8_t nativeSwizzleFor(uint8_t mask, uint8_t swizzle) {
    for (uint8_t candidate : kNativeSwizzleCandidates) {
        uint8_t built = 0;
        for (uint32_t component = 0; component < 4; ++component) {
            const uint8_t fieldMask = static_cast<uint8_t>(3u << (2 * component));
            built |= static_cast<uint8_t>(((mask >> component) & 1) ? (swizzle & fieldMask) : (candidate & fieldMask));
        }
        if (isNativeSwizzle(built)) return built;
    }
    return swizzle;
}

uint8_t swizzleComponents(uint8_t swizzle) {
    uint8_t components = 0;
    // Repeated components set the same bit: 0x50 reads x, x, y, y and gives 3.
    for (uint32_t field = 0; field < 4; ++field) components |= static_cast<uint8_t>(1u << ((swizzle >> (2 * field)) & 3));
    return components;
}

}  // namespace lumio
