#include "media/video/filters/VideoDecoderFilters.h"

#include "media/video/filters/MediaFormat.h"
#include "media/video/filters/ScreenVideoDecoderFilter.h"
#include "media/video/filters/SorensonDecoderFilter.h"

namespace lumio {

MediaFilter* createSoftwareVideoFilter(int32_t videoCodec, pelgc::GCHeap* heap) {
    switch (videoCodec) {
        case MediaFormat::kSorensonSpark: return SorensonDecoderFilter::create(heap);
        case MediaFormat::kScreenVideo:
        case MediaFormat::kScreenVideo2: return ScreenVideoDecoderFilter::create();
        // VP6 (4, 5) gets its filter here once its decoder filter is written.
        // H.264 (7) is decoded by the platform, never by a software filter.
        default: return nullptr;
    }
}

}  // namespace lumio
