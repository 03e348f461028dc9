#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lumio {

// Which embedded video frames to decode to show a target frame, decoding as little as possible.
// The target (the character's frame override, or the node's ratio) wraps at the frame count and
// falls back to the nearest frame at or before it that has data; showing the frame last decoded
// decodes nothing. Otherwise the run starts at the nearest keyframe at or before the target, but
// never before the frame after the last decoded one: without a keyframe on the way, it starts at
// the first frame with data after the last decoded one. A target before the last decoded frame
// (a seek back) needs a keyframe at or before it, or nothing is decoded. Frames without data are
// left out of the run.
struct VideoFrameQuery {
    int32_t frameCount = 0;
    int32_t lastDecoded = -1;
    std::function<bool(int32_t)> hasData;
    std::function<bool(int32_t)> isKeyframe;
};

[[nodiscard]] std::vector<int32_t> videoFramesToDecode(const VideoFrameQuery& query, int32_t target);

}  // namespace lumio
