#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "media/video/HardwareVideoDecoder.h"
#include "media/video/VideoActivity.h"
#include "media/video/VideoColorMatrix.h"
#include "media/video/VideoFrameTarget.h"
#include "render/bitmap/YuvToRgb.h"

namespace lumio {

class BackgroundThreadManager;
class VideoDisplayTarget;

// What every source of video frames shares: the frame buffers its bit-stream decoder fills, the
// colour matrix its YCbCr frames are shown with, the choice between a hardware decoder of the view
// and software conversion, the conversion of frames into 32-bit pixels, the target they go to (a
// GPU surface of the view or the object's own pixels), the render-state reports, and its play state.
// Codec decoders derive from it; reference counted, deleted by the last release.
class VideoDecoder {
public:
    static constexpr int32_t kFrameBufferCount = 16;
    // Frames of at least this many rows are converted in stripes on the background workers.
    static constexpr int32_t kStripedConversionRows = 480;
    // A frame wider or taller than this is not shown: the object's pixels are dropped.
    static constexpr int32_t kLargestFrameSide = 32766;

    // Where prepareTarget sends the frame.
    enum class FrameDestination { kNone, kPixels, kSurface };

    VideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter);
    virtual ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    void addRef() { ++useCount_; }
    void release();

    // The codec's side. A frame of a movie's embedded video (as the movie stores it) drawn into the
    // display, or only decoded as the reference of the frames after it when display is null; false
    // when it does not decode.
    virtual bool decodeFrameData(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) = 0;
    [[nodiscard]] virtual bool isKeyFrame(const uint8_t* data, uint32_t length) const = 0;

    // Buffer n with room for at least capacity bytes: a smaller one is replaced by an empty buffer of
    // exactly that capacity. Null for a negative capacity or an n out of range.
    uint8_t* frameBuffer(int32_t capacity, int32_t n);
    [[nodiscard]] int32_t frameBufferCapacity(int32_t n) const;
    // False when buffer n already holds that frame (an id other than -1) with at least size bytes;
    // otherwise records the frame and answers true (it must be filled).
    bool isBufferCurrent(int32_t frameId, int32_t size, int32_t n);

    void setColorSpace(int32_t colorSpace, bool fullRange);
    [[nodiscard]] const VideoColorMatrix& colorMatrix() const { return colorMatrix_; }
    // The decoder's colour space in render-state reports: a code of 0 to 3 (any other counts as
    // BT.601) and its name.
    [[nodiscard]] int32_t colorSpaceCode() const;
    [[nodiscard]] const char* colorSpaceName() const { return videoColorSpaceName(colorSpaceCode()); }

    // Converts a whole frame into the target with the decoder's matrix: tall frames in stripes on up
    // to 15 idle workers of the pool (which may be null) and the calling thread, which then waits.
    void convertYUVFrame(const YuvPlanes& frame, const ArgbRows& target, BackgroundThreadManager* workers) const;

    // Whether frames go to a GPU surface rather than the object's pixels: always for a stage-video
    // plane; else as a hardware decoder's render mode says; else (and for its by-size mode) when the
    // frame exceeds the stage's pixel count by more than a tenth. Remembered.
    bool prefersSurface(int32_t width, int32_t height, bool hasStageVideoPlane, int64_t stagePixelCount);
    [[nodiscard]] bool surfacePreferred() const { return surfacePreferred_; }

    // Chooses, when the decoder starts, who draws the codec's frames: for an object with a stage-video
    // plane a plane decoder that has a plane surface, else a decoder of the plane factory, else one of
    // the renderer, each asked with the preferred flag first; without any, software conversion. The
    // choice goes to log as one line. True when a hardware decoder was chosen.
    bool selectDecoder(int32_t codecId, const VideoFrameTarget& target, const HardwareDecoderSources& sources,
                       const std::function<void(std::string_view)>& log);
    [[nodiscard]] VideoRenderStatus renderStatus() const;

    // Readies the target for a frame of width x height: a GPU surface of the view when one is
    // preferred and the view makes it at that size (its colour matrix given; remade when the size or
    // the kind of decoder changes), else the object's pixels; a side
    // above kLargestFrameSide only drops the pixels. A first target, a change between surface and
    // pixels and a change of decoder are reported to the target.
    FrameDestination prepareTarget(VideoFrameTarget& target, int32_t width, int32_t height);
    // The frames go to another target from now on: the surface made for the one before goes, and the
    // next frame reports the render state to the new one as to a first target.
    void targetChanged();
    // Shows a decoded frame of the colour space and range: the target prepared at the frame's size,
    // the frame converted into it with the matrix (see convertYUVFrame). A new colour space or range
    // is reported too. False when nothing was drawn.
    bool drawFrame(const YuvPlanes& frame, int32_t colorSpace, bool fullRange, VideoFrameTarget& target,
                   BackgroundThreadManager* workers);
    [[nodiscard]] const VideoSurface* surface() const { return surface_.get(); }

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
    std::unique_ptr<HardwareVideoDecoder> hardwareDecoder_;
    std::unique_ptr<VideoSurface> surface_;
    // The texture flags surface_ was asked with, which tell the decoder kind it was made for.
    uint32_t surfaceFlags_ = 0;
    FrameDestination lastDestination_ = FrameDestination::kNone;
    bool renderStateChanged_ = true;  // the first frame reports too
};

// Releases a decoder's use: the owner of a decoder holds it so.
struct VideoDecoderRelease {
    void operator()(VideoDecoder* decoder) const { decoder->release(); }
};
using VideoDecoderPtr = std::unique_ptr<VideoDecoder, VideoDecoderRelease>;

}  // namespace lumio
