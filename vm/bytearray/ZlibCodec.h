#pragma once

#include <cstdint>
#include <span>

#include "vm/bytearray/CodecStatus.h"

namespace vexcore {

class ByteBuffer;

// zlib streams (2-byte header, deflate data, Adler-32 trailer) and raw deflate data, through
// zlib. Compression uses level 9, a 32 KiB window, memory level 8 and the default strategy, so
// its output is fixed for a given input. Nothing here throws; working memory comes from the
// byte-array allocator.
class ZlibCodec {
public:
    // The whole source into output (which starts empty).
    [[nodiscard]] static CodecStatus compress(std::span<const uint8_t> source, bool raw, ByteBuffer& output);
    // Succeeds only when the source holds a complete stream (bytes after its end are ignored); the
    // output grows with what the data really yields.
    [[nodiscard]] static CodecStatus uncompress(std::span<const uint8_t> source, bool raw, ByteBuffer& output);
};

}  // namespace vexcore
