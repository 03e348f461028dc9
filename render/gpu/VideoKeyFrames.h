#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Video codec numbers of movie files.
enum class VideoCodecId : int32_t {
    SorensonH263 = 2,
    ScreenVideo = 3,
    VP6 = 4,
    VP6Alpha = 5,
};

// Whether a compressed frame of a codec starts a group that decodes on its own: VP6 and H.263
// frames read their picture-type bits, every frame of another codec counts as a key frame. Reads at
// most the first seven bytes, never past length; a frame too short to carry its bits is not a key
// frame.
[[nodiscard]] bool isKeyFrame(int32_t codecId, const uint8_t* data, size_t length);

}  // namespace lumio
