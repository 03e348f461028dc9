#pragma once

#include <atomic>
#include <cstdint>

#include "media/video/VideoDecoder.h"

namespace lumio {

// The decoder of a codec whose frames a decoder of its own draws: Sorenson Spark (2) and screen video
// (3 and 6), counted on activeMedia (which may be null); null for other codecs (VP6 decodes through
// its filter).
[[nodiscard]] VideoDecoderPtr createVideoDecoder(int32_t codecId, std::atomic<int32_t>* activeMedia);

}  // namespace lumio
