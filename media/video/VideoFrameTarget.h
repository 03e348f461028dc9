#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "render/bitmap/YuvToRgb.h"

namespace lumio {

struct VideoColorMatrix;

// The render state a decoder reports: its frames drawn by a hardware decoder, converted in software,
// or not drawn at all.
enum class VideoRenderStatus : int32_t { kUnavailable = 0, kSoftware = 1, kAccelerated = 2 };

// The status as scripts read it: "accelerated", "software" or "unavailable".
[[nodiscard]] constexpr const char* videoRenderStatusName(VideoRenderStatus status) {
    switch (status) {
        case VideoRenderStatus::kAccelerated: return "accelerated";
        case VideoRenderStatus::kSoftware: return "software";
        default: return "unavailable";
    }
}

// A GPU surface of the view (a texture) that frames are drawn into: 32-bit rows written between
// lockRows and unlockRows, which hands them to the GPU.
class VideoSurface {
public:
    virtual ~VideoSurface() = default;
    [[nodiscard]] virtual int32_t width() const = 0;
    [[nodiscard]] virtual int32_t height() const = 0;
    // The matrix the decoder converts its frames with, given when the surface is made and on every
    // change; the rows the surface is given are ARGB already.
    virtual void setColorMatrix(const VideoColorMatrix& matrix) = 0;
    // Rows of the surface's size; no rows when the surface lost its store.
    [[nodiscard]] virtual ArgbRows lockRows() = 0;
    virtual void unlockRows() = 0;
};

// Where a decoder's frames go: the display object that holds the decoder (a video node, a bitmap or
// a texture), its pixel store, the view's GPU surfaces, and the listener of its render state.
class VideoFrameTarget {
public:
    // Texture flags of the GPU surfaces asked for frames of hardware decoders and of software ones.
    static constexpr uint32_t kHardwareSurfaceFlags = 0x9000;
    static constexpr uint32_t kSoftwareSurfaceFlags = 0x1000;
    // The stage pixel count of a target that takes every frame into its pixels, however large.
    static constexpr int64_t kEveryFrameToPixels = std::numeric_limits<int64_t>::max();

    virtual ~VideoFrameTarget() = default;
    // Whether the object shows a stage-video plane; frames then always go to a surface.
    [[nodiscard]] virtual bool hasStageVideoPlane() const = 0;
    // Pixels of the stage, which frames larger by a tenth go to a surface rather than the pixels.
    [[nodiscard]] virtual int64_t stagePixelCount() const = 0;
    // The object's pixel store at width x height, made or resized (a new store cleared to zero); no
    // rows when the object has none.
    [[nodiscard]] virtual ArgbRows preparePixels(int32_t width, int32_t height) = 0;
    // The whole store of width x height holds a new frame.
    virtual void pixelsChanged(int32_t width, int32_t height) = 0;
    // Drops the pixel store: the object shows nothing.
    virtual void releasePixels() = 0;
    // A new GPU surface of the view at the frame size; null when the view makes none.
    [[nodiscard]] virtual std::unique_ptr<VideoSurface> createSurface(int32_t width, int32_t height,
                                                                      uint32_t textureFlags) = 0;
    // The decoder's render state changed: its status and the code of its colour space (whose name
    // videoColorSpaceName gives).
    virtual void reportRenderState(VideoRenderStatus status, int32_t colorSpace) = 0;
};

}  // namespace lumio
