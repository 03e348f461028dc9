#pragma once

#include <cstdint>

namespace pelgc {
class GCHeap;
}

namespace lumio {

class MediaFilter;

// The decoder host's table of software video decoders: a new filter for the video codec id (a
// reference the caller owns), or null when no software decoder takes that codec. heap, when given,
// tells the filters of memory shortage.
[[nodiscard]] MediaFilter* createSoftwareVideoFilter(int32_t videoCodec, pelgc::GCHeap* heap);

}  // namespace lumio
