#include "media/video/filters/MediaSample.h"

#include <new>

namespace lumio {

MediaSample* MediaSample::create(Kind kind, int32_t timestampMs, FrameKind frameKind, std::vector<uint8_t> payload,
                                 int32_t headerBytes) {
    return new (std::nothrow) MediaSample(kind, timestampMs, frameKind, std::move(payload), headerBytes);
}

void MediaSample::release() {
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace lumio
