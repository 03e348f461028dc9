#pragma once

#include <cstdint>

namespace lumio {

// The largest picture side the software video decoders allocate for. A picture header can claim up
// to 65535 pixels a side and the video wrappers accept sizes up to 32766, but a decoder keeps
// several whole pictures, so a stream could otherwise make it allocate gigabytes: a larger probed
// size gets no decoder. Both the decoders and the wrappers' probe check read this one value.
inline constexpr int32_t kMaxVideoPictureSide = 4096;

}  // namespace lumio
