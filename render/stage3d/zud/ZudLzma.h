#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// One packed stream of a ZUD file and the number of bytes it decodes to.
struct ZudStreamRequest {
    const uint8_t* bytes = nullptr;
    uint64_t length = 0;
    uint64_t decodedBytes = 0;
    bool operator==(const ZudStreamRequest&) const = default;
};

// Decodes one packed stream of a ZUD file: the 5-byte LZMA properties header, then raw LZMA1 data
// without a size, into exactly outBytes bytes (the stream's block count times its element size). The
// decoder never writes past outBytes. False when the stream is shorter than its header, its properties
// are invalid, or its data fails or ends before outBytes bytes came out.
[[nodiscard]] bool decodeZudLzmaStream(const uint8_t* stream, size_t length, uint8_t* out, size_t outBytes);

// How many streams decodeZudLzmaStream has been asked to decode in this process.
[[nodiscard]] int64_t zudLzmaStreamsDecoded();

}  // namespace lumio
