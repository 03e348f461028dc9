#pragma once

#include <cstdint>
#include <span>

#include "vm/bytearray/CodecStatus.h"

namespace vexcore {

class ByteBuffer;

// LZMA data in the byte array's 13-byte header layout, through liblzma:
//
//   offset 0, 5 bytes   coder properties (properties byte, dictionary size uint32 little-endian)
//   offset 5, 4 bytes   uncompressed length, uint32 little-endian
//   offset 9, 4 bytes   zero (the high half of a 64-bit length)
//   offset 13           LZMA data without end marker
//
// Compression uses level 9 with a 1 MiB dictionary on one thread. Nothing here throws; working
// memory comes from the byte-array allocator.
class LzmaCodec {
public:
    static constexpr uint32_t kHeaderSize = 13;
    static constexpr uint32_t kLengthOffset = 5;
    static constexpr uint32_t kLengthHighOffset = 9;
    // The most output one byte of LZMA data can stand for, with room to spare: announced lengths
    // beyond this ratio to the data present are refused before anything is allocated.
    static constexpr uint64_t kMaxExpansion = 1u << 15;

    // Header and data for the whole source into output (which starts empty).
    [[nodiscard]] static CodecStatus compress(std::span<const uint8_t> source, ByteBuffer& output);
    // A source of at least kHeaderSize bytes whose length high half is zero. Succeeds only when
    // the data yields exactly the announced length (an end marker right after it is accepted).
    [[nodiscard]] static CodecStatus uncompress(std::span<const uint8_t> source, ByteBuffer& output);
};

}  // namespace vexcore
