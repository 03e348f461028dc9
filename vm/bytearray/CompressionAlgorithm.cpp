/*
 * Maps a name to a compression format by comparing it with the builtin name constants in turn.
 */
#include "vm/bytearray/CompressionAlgorithm.h"

#include "builtin_constants.h"
#include "vm/core/String.h"

namespace vexcore {

std::optional<CompressionAlgorithm> compressionAlgorithmNamed(const String& name) {
    if (name.equalsLatin1(builtin_constants::CompressionAlgorithm::ZLIB)) return CompressionAlgorithm::kZlib;
    if (name.equalsLatin1(builtin_constants::CompressionAlgorithm::DEFLATE)) return CompressionAlgorithm::kDeflate;
    if (name.equalsLatin1(builtin_constants::CompressionAlgorithm::LZMA)) return CompressionAlgorithm::kLzma;
    // The empty result leaves it to the caller to report an unknown name.
    return std::nullopt;
}

}  // namespace vexcore
