#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vexcore::byteorder {

// Multi-byte values in and out of a byte run, in either byte order, whatever the machine's: one
// unaligned load or store, and a byte swap when the order asked for is not the machine's.

[[nodiscard]] inline uint16_t swapped(uint16_t value) { return __builtin_bswap16(value); }
[[nodiscard]] inline uint32_t swapped(uint32_t value) { return __builtin_bswap32(value); }
[[nodiscard]] inline uint64_t swapped(uint64_t value) { return __builtin_bswap64(value); }

// value in the machine's order turned to or from the order asked for.
template <typename Word>
[[nodiscard]] inline Word ordered(Word value, bool littleEndian) {
    return littleEndian == (std::endian::native == std::endian::little) ? value : swapped(value);
}

template <typename Word>
[[nodiscard]] inline Word load(const uint8_t* bytes, bool littleEndian) {
    Word value;
    std::memcpy(&value, bytes, sizeof value);
    return ordered(value, littleEndian);
}

template <typename Word>
inline void store(uint8_t* bytes, Word value, bool littleEndian) {
    value = ordered(value, littleEndian);
    std::memcpy(bytes, &value, sizeof value);
}

[[nodiscard]] inline uint16_t loadU16(const uint8_t* bytes, bool littleEndian) { return load<uint16_t>(bytes, littleEndian); }
[[nodiscard]] inline uint32_t loadU32(const uint8_t* bytes, bool littleEndian) { return load<uint32_t>(bytes, littleEndian); }
[[nodiscard]] inline uint64_t loadU64(const uint8_t* bytes, bool littleEndian) { return load<uint64_t>(bytes, littleEndian); }

inline void storeU16(uint8_t* bytes, uint16_t value, bool littleEndian) { store(bytes, value, littleEndian); }
inline void storeU32(uint8_t* bytes, uint32_t value, bool littleEndian) { store(bytes, value, littleEndian); }
inline void storeU64(uint8_t* bytes, uint64_t value, bool littleEndian) { store(bytes, value, littleEndian); }

}  // namespace vexcore::byteorder
