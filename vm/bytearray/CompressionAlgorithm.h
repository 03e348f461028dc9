#pragma once

#include <cstdint>
#include <optional>

namespace vexcore {

class String;

// The compression formats of a ByteArray, with the codes of their script constants.
enum class CompressionAlgorithm : uint8_t {
    kZlib = 0,     // "zlib": 2-byte header, deflate data, Adler-32 trailer
    kDeflate = 1,  // "deflate": raw deflate data
    kLzma = 2,     // "lzma": 13-byte header (coder properties, 64-bit length), then LZMA data
};

// The algorithm a name selects ("zlib", "deflate", "lzma"), or nothing for any other text.
[[nodiscard]] std::optional<CompressionAlgorithm> compressionAlgorithmNamed(const String& name);

}  // namespace vexcore
