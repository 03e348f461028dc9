#include "vm/bytearray/LzmaCodec.h"

#include <lzma.h>

#include <algorithm>

#include "vm/bytearray/ByteBuffer.h"
#include "vm/bytearray/ByteBufferAllocator.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/bytearray/LzmaDictionary.h"

namespace vexcore {

namespace {

constexpr uint32_t kPreset = 9;
constexpr uint32_t kDictionarySize = 1u << 20;
constexpr uint32_t kPropertiesSize = 5;

void* lzmaAllocate(void*, size_t count, size_t size) { return ByteBufferAllocator::allocateArray(count, size); }

void lzmaFree(void*, void* block) { ByteBufferAllocator::release(block); }

const lzma_allocator kAllocator{lzmaAllocate, lzmaFree, nullptr};

CodecStatus statusOf(lzma_ret result) {
    return result == LZMA_MEM_ERROR || result == LZMA_MEMLIMIT_ERROR ? CodecStatus::kOutOfMemory : CodecStatus::kFailed;
}

// Runs the coder over its input until it reports the end, growing output up to limit bytes of
// capacity; the output length follows what the coder produced beyond the first offset bytes.
CodecStatus runCoder(lzma_stream& stream, ByteBuffer& output, uint32_t offset, uint64_t limit) {
    for (;;) {
        if (output.length() == output.capacity()) {
            const uint64_t grown = std::min<uint64_t>(uint64_t{output.capacity()} * 2, limit);
            if (grown <= output.capacity() || !output.reserveExactly(grown)) return CodecStatus::kOutOfMemory;
        }
        stream.next_out = output.data() + output.length();
        stream.avail_out = output.capacity() - output.length();
        const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
        output.setLength(offset + static_cast<uint32_t>(stream.total_out));
        if (result == LZMA_STREAM_END) return CodecStatus::kOk;
        if (result != LZMA_OK) return statusOf(result);
    }
}

}  // namespace

CodecStatus LzmaCodec::compress(std::span<const uint8_t> source, ByteBuffer& output) {
    // 1. Level 9 with a 1 MiB dictionary; no end marker (the header carries the length).
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, kPreset)) return CodecStatus::kFailed;
    options.dict_size = kDictionarySize;
    options.ext_flags = 0;
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // 2. The header: coder properties, the length, four zero bytes (the buffer starts zeroed).
    if (!output.reserve(uint64_t{kHeaderSize} + source.size() + source.size() / 2)) return CodecStatus::kOutOfMemory;
    if (lzma_properties_encode(filters, output.data()) != LZMA_OK) return CodecStatus::kFailed;
    byteorder::storeU32(output.data() + kLengthOffset, static_cast<uint32_t>(source.size()), true);
    output.setLength(kHeaderSize);
    // 3. The data after the header.
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &kAllocator;
    const lzma_ret init = lzma_raw_encoder(&stream, filters);
    if (init != LZMA_OK) {
        lzma_end(&stream);
        return statusOf(init);
    }
    stream.next_in = source.data();
    stream.avail_in = source.size();
    const CodecStatus status = runCoder(stream, output, kHeaderSize, uint64_t{0xFFFFFFFF});
    lzma_end(&stream);
    return status;
}

CodecStatus LzmaCodec::uncompress(std::span<const uint8_t> source, ByteBuffer& output) {
    // 1. The announced length, believed only as far as the data present can stand for it.
    const uint32_t announced = byteorder::loadU32(source.data() + kLengthOffset, true);
    const std::span<const uint8_t> data = source.subspan(kHeaderSize);
    if (announced > std::max<uint64_t>(data.size(), 1) * kMaxExpansion) return CodecStatus::kFailed;
    // 2. The coder properties; the dictionary never needs to be larger than the output.
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(filters, &kAllocator, source.data(), kPropertiesSize) != LZMA_OK) {
        return CodecStatus::kFailed;
    }
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    boundLzmaDictionary(*options, announced);
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(*options, announced);
    // 3. Decode into output that grows with what the data yields, up to the announced length.
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &kAllocator;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    CodecStatus status = statusOf(init);
    if (init == LZMA_OK) {
        stream.next_in = data.data();
        stream.avail_in = data.size();
        const uint64_t limit = uint64_t{announced} + 1;
        const uint64_t firstGuess = std::min<uint64_t>(limit, uint64_t{data.size()} * 4 + 4096);
        status = output.reserveExactly(firstGuess) ? runCoder(stream, output, 0, limit) : CodecStatus::kOutOfMemory;
        if (status == CodecStatus::kOk && output.length() != announced) status = CodecStatus::kFailed;
    }
    lzma_end(&stream);
    lzmaFree(nullptr, options);
    return status;
}

}  // namespace vexcore
