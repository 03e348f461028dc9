#pragma once

#include "vm/bytearray/CompressionAlgorithm.h"

namespace vexcore {

class ByteArray;
class String;

// Replaces the whole content of a ByteArray with its compressed or decompressed form. The work is
// transactional: the library runs to completion on a copy, and only a complete result replaces
// the bytes; on any failure the array keeps its bytes, length and position, and the error is
// raised after the library's frames are gone.
//
// After compression the position is the new length; after decompression it is 0. The result is
// always private bytes, so compressing embedded (copy-on-write) data never alters it. An empty
// array is left as it is.
//
// Errors: TypeError 2007 for a null algorithm name; IOError 2058 for an unknown name, for data
// that is invalid or truncated, and for a compressor that refuses the data; ArgumentError 3735
// for bytes shared with other workers or used as domain memory; MemoryError 1000 when memory
// runs out, for a result of 0xFFFFE000 bytes or more, and for an LZMA header whose length high
// half is not zero.
class ByteArrayCompression {
public:
    // The natives behind compress/deflate and uncompress/inflate: the algorithm by name.
    static void compress(ByteArray& array, const String* algorithm);
    static void uncompress(ByteArray& array, const String* algorithm);

    static void compress(ByteArray& array, CompressionAlgorithm algorithm);
    static void uncompress(ByteArray& array, CompressionAlgorithm algorithm);
};

}  // namespace vexcore
