#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "media/video/VideoActivity.h"
#include "media/video/VideoColorMatrix.h"
#include "render/bitmap/YuvToRgb.h"

namespace lumio {

class BackgroundThreadManager;

// What every source of video frames shares: the frame buffers its bit-stream decoder fills, the
// colour matrix its YCbCr frames are shown with, the conversion of those frames into 32-bit pixels,
// the choice between drawing into a GPU surface and the object's own pixels, and its play state.
// Codec decoders derive from it; reference counted, deleted by the last release.
class VideoDecoder {
public:
    static constexpr int32_t kFrameBufferCount = 16;
    // Frames of at least this many rows are converted in stripes on the background workers.
    static constexpr int32_t kStripedConversionRows = 480;

    VideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter);
    virtual ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    void addRef() { ++useCount_; }
    void release();

    // Buffer n with room for at least capacity bytes: a smaller one is replaced by an empty buffer of
    // exactly that capacity. Null for a negative capacity or an n out of range.
    uint8_t* frameBuffer(int32_t capacity, int32_t n);
    [[nodiscard]] int32_t frameBufferCapacity(int32_t n) const;
    // False when buffer n already holds that frame (an id other than -1) with at least size bytes;
    // otherwise records the frame and answers true (it must be filled).
    bool isBufferCurrent(int32_t frameId, int32_t size, int32_t n);

    void setColorSpace(int32_t colorSpace, bool fullRange);
    [[nodiscard]] const VideoColorMatrix& colorMatrix() const { return colorMatrix_; }
    // The name of the decoder's colour space in render-state reports.
    [[nodiscard]] const char* colorSpaceName() const;

    // Converts a whole frame into the target with the decoder's matrix: tall frames in stripes on up
    // to 15 idle workers of the pool (which may be null) and the calling thread, which then waits.
    void convertYUVFrame(const YuvPlanes& frame, const ArgbRows& target, BackgroundThreadManager* workers) const;

    // Whether frames go to a GPU surface rather than the object's pixels: always for a stage-video
    // plane, else when the frame exceeds the stage's pixel count by more than a tenth. Remembered.
    bool prefersSurface(int32_t width, int32_t height, bool hasStageVideoPlane, int64_t stagePixelCount);
    [[nodiscard]] bool surfacePreferred() const { return surfacePreferred_; }

    [[nodiscard]] VideoActivity& activity() { return activity_; }
    [[nodiscard]] int64_t parameter() const { return parameter_; }

private:
    struct FrameBuffer {
        std::unique_ptr<uint8_t[]> bytes;
        int32_t capacity = 0;
        int32_t frameId = -1;
        int32_t filled = 0;
    };

    VideoActivity activity_;
    FrameBuffer buffers_[kFrameBufferCount];
    int32_t useCount_ = 1;
    int64_t parameter_;
    VideoColorMatrix colorMatrix_;
    YuvCoefficients coefficients_;
    bool surfacePreferred_ = false;
};

}  // namespace lumio
