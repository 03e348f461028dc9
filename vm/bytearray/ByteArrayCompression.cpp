/*
 * Compresses or decompresses a ByteArray's bytes into a separate ByteBuffer and swaps that buffer
 * in only when the codec reports success. The entry points taking a name resolve it and forward to
 * the overloads taking an enum value. Those refuse shared or subscribed bytes, return early for an
 * empty array, run the codec, and pass its status and result to finish. The codec reads the
 * array's own bytes through a span, so nothing may resize or replace them until it has returned.
 */
#include "vm/bytearray/ByteArrayCompression.h"

#include <span>

#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteBuffer.h"
#include "vm/bytearray/LzmaCodec.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/bytearray/ZlibCodec.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Runs before the array's state is looked at, so a null or unknown name raises its error even for
// an empty array.
CompressionAlgorithm algorithmNamed(ByteArray& array, const String* name) {
    StreamHost& toplevel = array.toplevel();
    if (name == nullptr) {
        toplevel.throwError(StreamErrorKind::kTypeError, ErrorId::ParameterNull,
                            toplevel.core().internConstantStringLatin1("algorithm"));
    }
    const std::optional<CompressionAlgorithm> algorithm = compressionAlgorithmNamed(*name);
    if (!algorithm) toplevel.throwError(StreamErrorKind::kIOError, ErrorId::DecompressionFailed);
    return *algorithm;
}

// Bytes shared with other workers or used as domain memory are never replaced here.
void refuseSharedBytes(ByteArray& array) {
    // An array merely marked shareable still passes while its storage has a single reference.
    if (array.isStorageShared() || array.hasSubscribers()) {
        array.throwError(StreamErrorKind::kArgumentError, ErrorId::SharedByteArrayNotAccepted);
    }
}

// Installs a complete result, or raises the error of a failed one (the array unchanged).
void finish(ByteArray& array, CodecStatus status, ByteBuffer& result, bool compressed) {
    switch (status) {
        case CodecStatus::kOk:
            // std::move only casts here and adoptBytes takes a reference, so result.length() is
            // read before the buffer is emptied. Compressing 1000 bytes to 300 leaves the position
            // at 300.
            array.adoptBytes(std::move(result), compressed ? result.length() : 0);
            return;
        case CodecStatus::kOutOfMemory:
            // throwError does not return, so this case cannot run into the next one.
            array.throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
        case CodecStatus::kFailed:
            array.throwError(StreamErrorKind::kIOError, ErrorId::DecompressionFailed);
    }
}

}  // namespace

void ByteArrayCompression::compress(ByteArray& array, const String* algorithm) {
    compress(array, algorithmNamed(array, algorithm));
}

void ByteArrayCompression::uncompress(ByteArray& array, const String* algorithm) {
    uncompress(array, algorithmNamed(array, algorithm));
}

void ByteArrayCompression::compress(ByteArray& array, CompressionAlgorithm algorithm) {
    refuseSharedBytes(array);
    if (array.length() == 0) return;
    const std::span<const uint8_t> source(array.data(), array.length());
    ByteBuffer result;
    // Every algorithm but LZMA goes to ZlibCodec, with the flag telling deflate apart.
    const CodecStatus status = algorithm == CompressionAlgorithm::kLzma
                                   ? LzmaCodec::compress(source, result)
                                   : ZlibCodec::compress(source, algorithm == CompressionAlgorithm::kDeflate, result);
    finish(array, status, result, true);
}

void ByteArrayCompression::uncompress(ByteArray& array, CompressionAlgorithm algorithm) {
    refuseSharedBytes(array);
    if (array.length() == 0) return;
    const std::span<const uint8_t> source(array.data(), array.length());
    ByteBuffer result;
    CodecStatus status = CodecStatus::kOk;
    if (algorithm == CompressionAlgorithm::kLzma) {
        // Too short for the header: nothing to do. A length of 4 GiB or more: out of memory.
        if (source.size() < LzmaCodec::kHeaderSize) return;
        // Any nonzero byte in the high half means at least 4 GiB, so the order of these bytes does
        // not matter.
        for (uint32_t i = LzmaCodec::kLengthHighOffset; i < LzmaCodec::kHeaderSize; ++i) {
            if (source[i] != 0) array.throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory);
        }
        status = LzmaCodec::uncompress(source, result);
    } else {
        status = ZlibCodec::uncompress(source, algorithm == CompressionAlgorithm::kDeflate, result);
    }
    finish(array, status, result, false);
}

}  // namespace vexcore
