/*
 * Locates the first frame by testing each FF byte and confirming it with the header after it.
 */
#include "player/movie/sound/MpegFrame.h"

namespace lumio {

int32_t findFirstMpegFrame(const uint8_t* data, int32_t length, MpegFrameReader reader, int32_t from) {
    if (reader == nullptr) return -1;
    MpegFrame frame;
    MpegFrame next;
    for (int32_t at = from; length - at > 3; ++at) {
        if (data[at] != 0xFF || !reader(data + at, frame)) continue;
        // 64 bits, so a frame near the top of the range cannot wrap.
        const int64_t after = int64_t{at} + frame.frameBytes();
        if (after == length) return at;
        if (after + 4 <= length && reader(data + after, next)) return at;
    }
    return -1;
}

}  // namespace lumio
