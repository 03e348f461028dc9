/*
 * Turns a codec id into a new decoder whose initial use the returned pointer owns and gives back
 * through release; callers must expect null for ids without a case.
 */
#include "media/video/VideoDecoderFactory.h"

#include "media/video/SorensonVideoDecoder.h"
#include "media/video/filters/MediaFormat.h"
#include "media/video/screen/ScreenVideoDecoder.h"

namespace lumio {

VideoDecoderPtr createVideoDecoder(int32_t codecId, std::atomic<int32_t>* activeMedia) {
    switch (codecId) {
        case MediaFormat::kSorensonSpark: return VideoDecoderPtr(new SorensonVideoDecoder(activeMedia, 0));
        case MediaFormat::kScreenVideo:
        case MediaFormat::kScreenVideo2: return VideoDecoderPtr(new ScreenVideoDecoder(activeMedia, 0));
        default: return nullptr;
    }
}

}  // namespace lumio
