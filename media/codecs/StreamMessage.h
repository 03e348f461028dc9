#pragma once

#include <cstdint>
#include <vector>

namespace lumio::media {

// One audio or video message of a stream, as a tag of the stream file format: its type (8 audio, 9
// video), timestamp, stream id and payload (the format's header byte, then the coded samples or
// picture; an audio payload is empty for the start of silence and the end of a capture).
struct StreamMessage {
    static constexpr uint8_t kAudioTag = 8;
    static constexpr uint8_t kVideoTag = 9;
    uint8_t tagType = kAudioTag;
    int32_t timestampMs = 0;
    int32_t streamId = 0;
    std::vector<uint8_t> payload;
};

}  // namespace lumio::media
