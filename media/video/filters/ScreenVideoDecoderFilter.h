#pragma once

#include <cstdint>
#include <string>

#include "media/video/filters/VideoDecoderFilter.h"
#include "media/video/screen/ScreenVideoBlocks.h"

namespace lumio {

// The software decoder of screen video streams (codec ids 3 and 6). Its block grid lives as long as
// the filter and is laid out again when a frame's picture or block size differs; each due picture is
// drawn into a 32-bit surface the stream's context gives.
class ScreenVideoDecoderFilter final : public VideoDecoderFilter {
public:
    [[nodiscard]] static ScreenVideoDecoderFilter* create();

    // No description: the stream reports none for screen video.
    bool describe(std::string& /*out*/) override { return false; }
    [[nodiscard]] const ScreenVideoBlocks& blocks() const { return blocks_; }
    [[nodiscard]] int32_t decodedFrames() const { return decodedFrames_; }

private:
    ScreenVideoDecoderFilter() = default;
    ~ScreenVideoDecoderFilter() override = default;

    bool decodeSample(const MediaSample& sample, VideoPicture& picture) override;
    bool openCodec() override;

    ZlibScreenVideoBlocks blocks_;
    int32_t decodedFrames_ = 0;
};

}  // namespace lumio
