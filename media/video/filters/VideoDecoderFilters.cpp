/*
 * Maps a video codec id to a newly created decoder filter; the result is also null when the filter
 * cannot be allocated.
 */
#include "media/video/filters/VideoDecoderFilters.h"

#include "media/video/filters/MediaFormat.h"
#include "media/video/filters/ScreenVideoDecoderFilter.h"
#include "media/video/filters/SorensonDecoderFilter.h"
#include "media/video/filters/Vp6DecoderFilter.h"

namespace lumio {

MediaFilter* createSoftwareVideoFilter(int32_t videoCodec, pelgc::GCHeap* heap) {
    switch (videoCodec) {
        case MediaFormat::kSorensonSpark: return SorensonDecoderFilter::create(heap);
        case MediaFormat::kScreenVideo:
        case MediaFormat::kScreenVideo2: return ScreenVideoDecoderFilter::create();
        case MediaFormat::kVp6:
        // One class serves both ids: its openCodec reads the id again from the format to learn
        // whether packets carry alpha.
        case MediaFormat::kVp6WithAlpha: return Vp6DecoderFilter::create();
        // H.264 (7) is decoded by the platform, never by a software filter.
        default: return nullptr;
    }
}

}  // namespace lumio
