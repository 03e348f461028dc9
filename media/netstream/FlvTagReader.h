#pragma once

#include <cstddef>
#include <cstdint>

#include "media/codecs/StreamMessage.h"
#include "media/mp4/StreamDataMessage.h"

namespace lumio {

// One tag of an FLV file: its type (8 audio, 9 video, 18 script data), its time and its body, which
// points into the file's bytes.
struct FlvTag {
    uint8_t type = 0;
    int32_t timeMs = 0;
    const uint8_t* body = nullptr;
    uint32_t length = 0;
};

// Reads the tags of an FLV file held in memory, in file order. Every read stays inside the bytes: a
// tag cut by the end of the bytes is not returned (more of a progressive file may complete it).
class FlvTagReader {
public:
    // Tag types are the stream messages' own: a video message, and a data message in AMF0.
    static constexpr uint8_t kVideoTag = media::StreamMessage::kVideoTag;
    static constexpr uint8_t kScriptDataTag = media::StreamDataMessage::kAmf0Type;

    // Whether the bytes start with an FLV header.
    [[nodiscard]] static bool isFlv(const uint8_t* bytes, size_t size);

    // Starts after the file's header; a header that claims more bytes than the file has reads no tag.
    FlvTagReader(const uint8_t* bytes, size_t size);

    // The next tag whose body lies wholly inside the first present bytes; false when none does yet.
    [[nodiscard]] bool next(FlvTag& tag, size_t present);

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace lumio
