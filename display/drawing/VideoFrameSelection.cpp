#include "display/drawing/VideoFrameSelection.h"

namespace lumio {

std::vector<int32_t> videoFramesToDecode(const VideoFrameQuery& query, int32_t target) {
    if (query.frameCount <= 0 || target < 0) return {};
    int32_t shown = target % query.frameCount;
    while (shown >= 0 && !query.hasData(shown)) --shown;
    if (shown < 0 || shown == query.lastDecoded) return {};
    const int32_t afterLast = query.lastDecoded + 1;
    int32_t start = -1;
    for (int32_t frame = shown; frame >= 0; --frame) {
        if (query.hasData(frame) && query.isKeyframe(frame)) {
            start = frame;
            break;
        }
        if (frame == afterLast) break;
    }
    if (start < 0) {
        // No keyframe back to the frame after the last decoded one: continue from there. A seek
        // back that met no keyframe down to frame 0 decodes nothing.
        if (shown < afterLast) return {};
        start = afterLast;
        while (start < shown && !query.hasData(start)) ++start;
    }
    std::vector<int32_t> run;
    for (int32_t frame = start; frame <= shown; ++frame) {
        if (query.hasData(frame)) run.push_back(frame);
    }
    return run;
}

}  // namespace lumio
