#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vexcore::byteorder {

// Multi-byte values in and out of a byte run, in either byte order, whatever the machine's.

[[nodiscard]] inline uint16_t loadU16(const uint8_t* bytes, bool littleEndian) {
    return littleEndian ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8)
                        : static_cast<uint16_t>(bytes[1] | bytes[0] << 8);
}

[[nodiscard]] inline uint32_t loadU32(const uint8_t* bytes, bool littleEndian) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{bytes[littleEndian ? i : 3 - i]} << (8 * i);
    return value;
}

[[nodiscard]] inline uint64_t loadU64(const uint8_t* bytes, bool littleEndian) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t{bytes[littleEndian ? i : 7 - i]} << (8 * i);
    return value;
}

inline void storeU16(uint8_t* bytes, uint16_t value, bool littleEndian) {
    for (int i = 0; i < 2; ++i) bytes[littleEndian ? i : 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void storeU32(uint8_t* bytes, uint32_t value, bool littleEndian) {
    for (int i = 0; i < 4; ++i) bytes[littleEndian ? i : 3 - i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void storeU64(uint8_t* bytes, uint64_t value, bool littleEndian) {
    for (int i = 0; i < 8; ++i) bytes[littleEndian ? i : 7 - i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace vexcore::byteorder
