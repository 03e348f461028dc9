#include "render/gpu/VideoKeyFrames.h"

namespace lumio {

namespace {

// A Sorenson H.263 picture header: the source-format field (top three bits of byte 3) says how
// many bytes of custom picture size come first; the picture type follows as a zero byte and a
// byte whose top three bits are zero.
bool isSorensonKeyFrame(const uint8_t* data, size_t length) {
    if (length < 5) return false;
    const uint32_t sourceFormat = data[3] >> 5;
    const size_t at = sourceFormat == 0 ? 3 : sourceFormat == 1 ? 5 : 1;
    // A custom size whose picture-type bytes lie past the data: not a frame to start from.
    if (at + 1 >= length) return false;
    return data[at] == 0 && data[at + 1] < 32;
}

}  // namespace

bool isKeyFrame(int32_t codecId, const uint8_t* data, size_t length) {
    switch (static_cast<VideoCodecId>(codecId)) {
        case VideoCodecId::VP6:
            return length != 0 && (data[0] & 0x80) == 0;
        case VideoCodecId::SorensonH263:
            return isSorensonKeyFrame(data, length);
        default:
            return true;
    }
}

}  // namespace lumio
