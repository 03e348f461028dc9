/*
 * Unpacks one LZMA stream of a ZUD file into a buffer of known size through liblzma's raw decoder,
 * and counts the requests. The properties header becomes the filter options, which set up the
 * decoder; the loop then runs until the output is full or the data gives out. The counter is
 * atomic because block set pieces are decoded on several threads.
 */
#include "render/stage3d/zud/ZudLzma.h"

#include <lzma.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "vm/bytearray/LzmaDictionary.h"

namespace lumio {

namespace {
constexpr size_t kZudLzmaPropertiesBytes = 5;
std::atomic<int64_t> streamsDecoded{0};
}  // namespace

int64_t zudLzmaStreamsDecoded() { return streamsDecoded.load(); }

bool decodeZudLzmaStream(const uint8_t* stream, size_t length, uint8_t* out, size_t outBytes) {
    // Counted on entry, so streams refused below count as well.
    ++streamsDecoded;
    if (stream == nullptr || length < kZudLzmaPropertiesBytes) return false;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The properties decoder allocates the options with the default allocator (malloc).
    if (lzma_properties_decode(&filters[0], nullptr, stream, kZudLzmaPropertiesBytes) != LZMA_OK) return false;
    vexcore::boundLzmaDictionary(*static_cast<lzma_options_lzma*>(filters[0].options), outBytes);
    lzma_stream decoder = LZMA_STREAM_INIT;
    const bool started = lzma_raw_decoder(&decoder, filters) == LZMA_OK;
    // The options are needed only while the decoder is set up, so they are freed here whether or
    // not that worked.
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
        // A finishing call that adds no output means the input ended early; without this test the
        // loop could spin.
        if (result != LZMA_OK || (action == LZMA_FINISH && decoder.avail_out == roomBefore)) break;
    }
    // An end marker is accepted only if the output is full by then. With outBytes 0 the loop never
    // runs and the result is true.
    const bool full = decoder.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
    lzma_end(&decoder);
    return full;
}

}  // namespace lumio
