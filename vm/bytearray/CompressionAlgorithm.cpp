#include "vm/bytearray/CompressionAlgorithm.h"

#include "vm/core/String.h"

namespace vexcore {

std::optional<CompressionAlgorithm> compressionAlgorithmNamed(const String& name) {
    if (name.equalsLatin1("zlib")) return CompressionAlgorithm::kZlib;
    if (name.equalsLatin1("deflate")) return CompressionAlgorithm::kDeflate;
    if (name.equalsLatin1("lzma")) return CompressionAlgorithm::kLzma;
    return std::nullopt;
}

}  // namespace vexcore
