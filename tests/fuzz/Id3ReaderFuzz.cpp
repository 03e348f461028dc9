// Feeds arbitrary bytes to the ID3 reader as a tag at the start of MP3 data: the span a sound steps
// over stays within the bytes; the header, then every frame it delivers, each text read to its
// terminator. The same bytes then go through the tag watch in fuzzer-chosen chunks (the first byte),
// as a stream's data reaches a legacy sound. A frame id is at most four characters (a zero byte in
// the stored id ends it), and the reader never moves past the tag's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/records/Id3Reader.h"
#include "player/legacy/natives/Id3TagWatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const auto length = static_cast<int32_t>(size - 1);
    const uint8_t* bytes = data + 1;

    if (lumio::leadingId3v2Span(bytes, length) > length) std::abort();
    lumio::Id3Reader reader;
    if (reader.parseHeader(bytes, length) > 0) {
        const char* id = nullptr;
        const char* text = nullptr;
        while (reader.nextFrame(id, text)) {
            if (std::strlen(id) > 4) std::abort();
            if (text != nullptr) (void)std::strlen(text);
            if (reader.position() > reader.size()) std::abort();
        }
    }

    lumio::Id3TagWatch watch;
    const int32_t chunk = 1 + data[0] * 7;
    for (int32_t at = 0; at < length; at += chunk) {
        const bool hadV1 = watch.v1.has_value();
        const int32_t piece = std::min(chunk, length - at);
        if (watch.collect(bytes + at, piece, lumio::Id3TagWatch::Phase::kStreamChunk)) {
            (void)watch.shouldAnnounce(std::span<const uint8_t>(bytes, static_cast<size_t>(length)), hadV1);
        }
        if (watch.v2.has_value() && static_cast<int32_t>(watch.v2->size()) > watch.v2Total) std::abort();
    }
    (void)watch.collect(bytes, length, lumio::Id3TagWatch::Phase::kStreamTail);
    return 0;
}
