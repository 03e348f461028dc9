#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "media/video/filters/VideoDecoderFilter.h"
#include "platform/gc/OOMListener.h"

namespace pelgc {
class GCHeap;
}

namespace lumio {

class VideoCodecInstance;

// The software decoder of Sorenson Spark streams (codec id 2). Its codec instance is made for the
// stream's size and made anew whenever a picture's size differs.
class SorensonDecoderFilter final : public VideoDecoderFilter, public pelgc::OOMListener {
public:
    // The instance's size when the stream does not give one.
    static constexpr int32_t kDefaultWidth = 320;
    static constexpr int32_t kDefaultHeight = 240;

    // heap, when given, tells the filter when memory runs out.
    [[nodiscard]] static SorensonDecoderFilter* create(pelgc::GCHeap* heap);

    bool describe(std::string& out) override;
    [[nodiscard]] const VideoCodecInstance* instance() const { return instance_.get(); }
    [[nodiscard]] int32_t decodedFrames() const { return decodedFrames_; }

private:
    explicit SorensonDecoderFilter(pelgc::GCHeap* heap);
    ~SorensonDecoderFilter() override;

    bool decodeSample(const MediaSample& sample, VideoPicture& picture) override;
    bool openCodec() override;
    // When the heap aborts, the instance's pictures are given back at the next sample (the heap may
    // call from another thread than the decoding one); that sample and later ones fail.
    void memoryStatusChanged(pelgc::MemoryStatus oldStatus, pelgc::MemoryStatus newStatus) override;

    pelgc::GCHeap* heap_;
    bool holdsDequantTable_ = false;
    std::atomic<bool> memoryAborted_{false};
    std::unique_ptr<VideoCodecInstance> instance_;
    int32_t decodedFrames_ = 0;
};

}  // namespace lumio
