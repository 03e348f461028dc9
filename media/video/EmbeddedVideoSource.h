#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class VideoDisplayTarget;

// What decodes the frames of one movie video character for one video node: a frame's data as the
// movie stores it (no tag header byte), drawn into the display when one is given, else decoded only
// as the reference of the frames after it.
class EmbeddedVideoSource {
public:
    virtual ~EmbeddedVideoSource() = default;
    [[nodiscard]] virtual bool isKeyFrame(const uint8_t* data, uint32_t length) const = 0;
    // A frame that fails leaves the picture before it shown.
    virtual void decodeFrame(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) = 0;
};

// A source of the codec's software decoder filter, opened with the character's video flags; null
// when no filter decodes the codec in movies.
[[nodiscard]] std::unique_ptr<EmbeddedVideoSource> createFilterVideoSource(int32_t videoCodec, uint8_t videoFlags);

}  // namespace lumio
