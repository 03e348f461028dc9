#pragma once

#include <cstdint>
#include <vector>

#include "media/video/VideoColorMatrix.h"
#include "media/video/VideoDecoder.h"
#include "media/video/VideoFrameTarget.h"

namespace lumio {

// A GPU surface of the view: its rows, the matrix it was given and its uploads.
class SurfaceDouble final : public VideoSurface {
public:
    SurfaceDouble(int32_t width, int32_t height, uint32_t flags)
        : width_(width), height_(height), flags(flags), pixels(size_t(width) * height * 4) {}
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    void setColorMatrix(const VideoColorMatrix& matrix) override { colorSpace = matrix.colorSpace; }
    ArgbRows lockRows() override { return {pixels.data(), width_ * 4}; }
    void unlockRows() override { ++uploads; }

    int32_t width_;
    int32_t height_;
    uint32_t flags;
    std::vector<uint8_t> pixels;
    int32_t colorSpace = -1;
    int32_t uploads = 0;
};

// The decoder base alone, with a codec that decodes nothing: its frames come drawn by the test.
class FramelessDecoder final : public VideoDecoder {
public:
    using VideoDecoder::VideoDecoder;
    bool decodeFrameData(VideoDisplayTarget* /*display*/, const uint8_t* /*data*/, uint32_t /*length*/) override {
        return false;
    }
    [[nodiscard]] bool isKeyFrame(const uint8_t* /*data*/, uint32_t /*length*/) const override { return true; }
};

}  // namespace lumio
