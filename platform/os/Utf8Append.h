#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The engine's one UTF-8 encoder. Writes a value as 1 to 6 bytes: the 4-byte form ends at U+1FFFFF,
// larger values take the 5- and 6-byte forms; 0 (nothing written) for values with bit 31 set. Each
// continuation byte carries six bits, the lead byte the rest under its length marker. Surrogates
// are encoded as they stand (U+D800 as ED A0 80); pairing them is the caller's business.
[[nodiscard]] inline int32_t encodeUtf8(uint32_t codePoint, char out[6]) {
    if (codePoint & 0x80000000u) return 0;
    auto byte = [](uint32_t value) { return static_cast<char>(static_cast<uint8_t>(value)); };
    if (codePoint < 0x80) {
        out[0] = byte(codePoint);
        return 1;
    }
    int32_t length = 2;
    if (codePoint >= (1u << 26)) {
        length = 6;
    } else if (codePoint >= (1u << 21)) {
        length = 5;
    } else if (codePoint >= 0x10000) {
        length = 4;
    } else if (codePoint >= 0x800) {
        length = 3;
    }
    for (int32_t k = length - 1; k > 0; --k) {
        out[k] = byte(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    const uint32_t leadMarker = (0xFF00u >> length) & 0xFF;
    out[0] = byte(leadMarker | codePoint);
    return length;
}

// Appends one code point, encoded as UTF-8, to a byte string. The caller passes a code point
// (at most U+10FFFF); surrogates are encoded as they stand.
inline void appendUtf8(std::string& out, char32_t code) {
    char bytes[6];
    out.append(bytes, static_cast<std::size_t>(encodeUtf8(static_cast<uint32_t>(code), bytes)));
}

}  // namespace platform
