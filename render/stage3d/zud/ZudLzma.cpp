#include "render/stage3d/zud/ZudLzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace lumio {

namespace {
constexpr size_t kZudLzmaPropertiesBytes = 5;
}

bool decodeZudLzmaStream(const uint8_t* stream, size_t length, uint8_t* out, size_t outBytes) {
    if (stream == nullptr || length < kZudLzmaPropertiesBytes) return false;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The properties decoder allocates the options with the default allocator (malloc).
    if (lzma_properties_decode(&filters[0], nullptr, stream, kZudLzmaPropertiesBytes) != LZMA_OK) return false;
    // A dictionary larger than the whole output is never read back: the declared size (up to 4 GB) is
    // cut to what the output needs, so the decoder allocates no more than the stream can use.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    options->dict_size = static_cast<uint32_t>(
        std::clamp<uint64_t>(outBytes, LZMA_DICT_SIZE_MIN, options->dict_size < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : options->dict_size));
    lzma_stream decoder = LZMA_STREAM_INIT;
    const bool started = lzma_raw_decoder(&decoder, filters) == LZMA_OK;
    std::free(filters[0].options);
    if (!started) return false;
    decoder.next_in = stream + kZudLzmaPropertiesBytes;
    decoder.avail_in = length - kZudLzmaPropertiesBytes;
    decoder.next_out = out;
    decoder.avail_out = outBytes;
    // The data carries no size: decoding stops once the output is full, whatever follows.
    lzma_ret result = LZMA_OK;
    lzma_action action = LZMA_RUN;
    while (decoder.avail_out > 0) {
        if (decoder.avail_in == 0) action = LZMA_FINISH;
        const size_t roomBefore = decoder.avail_out;
        result = lzma_code(&decoder, action);
        if (result != LZMA_OK || (action == LZMA_FINISH && decoder.avail_out == roomBefore)) break;
    }
    const bool full = decoder.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
    lzma_end(&decoder);
    return full;
}

}  // namespace lumio
