/*
 * Bounds reads to a payload that starts at the source's current position. A view has no position
 * of its own: reads move the root's, which nested views share.
 */
#include "media/mp4/MediaDataRangeView.h"

#include <algorithm>

namespace lumio::media {

namespace {

MediaDataSource& rootOf(MediaDataSource& source) {
    return source.isView() ? static_cast<MediaDataRangeView&>(source).root() : source;
}

}  // namespace

MediaDataRangeView::MediaDataRangeView(MediaDataSource& source, int64_t payloadLength) : root_(rootOf(source)) {
    int64_t position = 0;
    if (!root_.tell(position)) position = 0;
    // Compared by subtraction, so a huge length gives INT64_MAX instead of overflowing.
    end_ = payloadLength > INT64_MAX - position ? INT64_MAX : position + payloadLength;
    // A box that claims more than its parent holds ends with its parent.
    if (source.isView()) end_ = std::min(end_, static_cast<MediaDataRangeView&>(source).end());
}

bool MediaDataRangeView::read(void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    int64_t position = 0;
    if (!root_.tell(position)) return false;
    // A read crossing the end delivers nothing rather than a shorter part: with 10 bytes left,
    // asking for 16 fails, yet the root still moves on by 16.
    if (position > end_ || count > end_ - position) {
        (void)root_.seek(count, SeekMode::kRelative);
        return false;
    }
    return root_.read(buffer, count, done);
}

int64_t MediaDataRangeView::remaining() {
    int64_t position = 0;
    if (!root_.tell(position) || position >= end_) return 0;
    return end_ - position;
}

}  // namespace lumio::media
