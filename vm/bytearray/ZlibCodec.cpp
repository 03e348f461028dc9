#include "vm/bytearray/ZlibCodec.h"

#include <zlib.h>

#include "vm/bytearray/ByteArrayLimits.h"
#include "vm/bytearray/ByteBuffer.h"
#include "vm/bytearray/ByteBufferAllocator.h"

namespace vexcore {

namespace {

constexpr int kLevel = 9;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
// The output window the measuring pass inflates into and overwrites.
constexpr uint32_t kMeasureWindow = 64 * 1024;

voidpf zlibAllocate(voidpf, uInt items, uInt size) { return ByteBufferAllocator::allocateArray(items, size); }

void zlibFree(voidpf, voidpf block) { ByteBufferAllocator::release(block); }

z_stream newStream(std::span<const uint8_t> source) {
    z_stream stream{};
    stream.zalloc = zlibAllocate;
    stream.zfree = zlibFree;
    stream.next_in = const_cast<Bytef*>(source.data());
    stream.avail_in = static_cast<uInt>(source.size());
    return stream;
}

// Points the stream at the free room of output.
void aimOutput(z_stream& stream, ByteBuffer& output) {
    stream.next_out = output.data() + output.length();
    stream.avail_out = output.capacity() - output.length();
}

// The bytes the rest of the stream yields, learnt by inflating a copy of it into a window it keeps
// overwriting. Zero when the copy cannot be made or the data goes wrong (the real pass then meets the
// same fault, or grows as it goes), and the count so far once it passes what a byte array can hold.
uint64_t remainingOutput(z_stream& stream) {
    ByteBuffer window;
    if (!window.reserveExactly(kMeasureWindow)) return 0;
    z_stream copy{};
    if (inflateCopy(&copy, &stream) != Z_OK) return 0;
    const uLong before = copy.total_out;
    int result = Z_OK;
    while (result == Z_OK && copy.total_out - before < bytearraylimits::kMaxLength) {
        copy.next_out = window.data();
        copy.avail_out = kMeasureWindow;
        result = inflate(&copy, Z_NO_FLUSH);
    }
    const uint64_t remaining = result == Z_STREAM_END || result == Z_OK ? copy.total_out - before : 0;
    inflateEnd(&copy);
    return remaining;
}

}  // namespace

CodecStatus ZlibCodec::compress(std::span<const uint8_t> source, bool raw, ByteBuffer& output) {
    // 1. A deflate stream with the fixed parameters.
    z_stream stream = newStream(source);
    const int init = deflateInit2(&stream, kLevel, Z_DEFLATED, raw ? -kWindowBits : kWindowBits, kMemoryLevel,
                                  Z_DEFAULT_STRATEGY);
    if (init != Z_OK) return init == Z_MEM_ERROR ? CodecStatus::kOutOfMemory : CodecStatus::kFailed;
    // 2. Room for the worst case, so that one call finishes the stream.
    CodecStatus status = CodecStatus::kOk;
    if (!output.reserve(deflateBound(&stream, static_cast<uLong>(source.size())))) status = CodecStatus::kOutOfMemory;
    // 3. Deflate everything with the finish flag (more room only if the bound was not enough).
    while (status == CodecStatus::kOk) {
        if (output.length() == output.capacity() && !output.reserve(uint64_t{output.capacity()} + 1)) {
            status = CodecStatus::kOutOfMemory;
            break;
        }
        aimOutput(stream, output);
        const int result = deflate(&stream, Z_FINISH);
        output.setLength(static_cast<uint32_t>(stream.total_out));
        if (result == Z_STREAM_END) break;
        if (result != Z_OK && result != Z_BUF_ERROR) status = CodecStatus::kFailed;
    }
    deflateEnd(&stream);
    return status;
}

CodecStatus ZlibCodec::uncompress(std::span<const uint8_t> source, bool raw, ByteBuffer& output) {
    z_stream stream = newStream(source);
    const int init = inflateInit2(&stream, raw ? -kWindowBits : kWindowBits);
    if (init != Z_OK) return init == Z_MEM_ERROR ? CodecStatus::kOutOfMemory : CodecStatus::kFailed;
    // A first guess of the output size. A stream that yields more is measured once, by inflating a
    // copy of its state to the end, and the output is sized for it: growing by steps would copy and
    // clear the bytes made so far at each step (a 20 MB collection grew through eight buffers).
    CodecStatus status = CodecStatus::kOk;
    if (!output.reserve(uint64_t{2} * source.size())) status = CodecStatus::kOutOfMemory;
    while (status == CodecStatus::kOk) {
        if (output.length() == output.capacity()) {
            const uint64_t remaining = remainingOutput(stream);
            const bool sized = remaining != 0 ? output.reserveExactly(uint64_t{output.length()} + remaining)
                                              : output.reserve(uint64_t{output.capacity()} + 1);
            if (!sized) {
                status = CodecStatus::kOutOfMemory;
                break;
            }
        }
        aimOutput(stream, output);
        const int result = inflate(&stream, Z_NO_FLUSH);
        output.setLength(static_cast<uint32_t>(stream.total_out));
        if (result == Z_STREAM_END) break;
        if (result == Z_OK) continue;
        if (result == Z_MEM_ERROR) {
            status = CodecStatus::kOutOfMemory;
        } else if (result != Z_BUF_ERROR || stream.avail_out != 0) {
            // Corrupt data, a preset dictionary, or input that ends before the stream does.
            status = CodecStatus::kFailed;
        }
    }
    inflateEnd(&stream);
    return status;
}

}  // namespace vexcore
