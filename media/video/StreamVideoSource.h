#pragma once

#include <cstdint>
#include <memory>

#include "media/video/VideoFrameTarget.h"

namespace lumio {

// A display object that shows a stream's video (a Video, a video texture): the frames of the source
// attached to it arrive as a decoder's target.
class StreamVideoTarget : public VideoFrameTarget {
public:
    // A stream's target takes every frame into its own pixels: it has no plane and makes no surface.
    [[nodiscard]] bool hasStageVideoPlane() const final { return false; }
    [[nodiscard]] int64_t stagePixelCount() const final { return kEveryFrameToPixels; }
    [[nodiscard]] std::unique_ptr<VideoSurface> createSurface(int32_t, int32_t, uint32_t) final { return nullptr; }
    // Bit 0 smoothing, bits 1 to 3 the deblocking level the frames are decoded with.
    [[nodiscard]] virtual uint8_t videoFlags() const = 0;
    // Another target took the source: it shows here no more.
    virtual void streamVideoTaken() = 0;
    // The source is being destroyed (perhaps by the collector): the link to it is only dropped.
    virtual void streamVideoGone() = 0;
};

// The video of a playing stream. It shows in one target at a time: attaching another takes it from
// the one before, which is told so; each new target is told the render state anew.
class StreamVideoSource {
public:
    virtual void attachTarget(StreamVideoTarget& target) = 0;
    // Nothing when the target is not the one shown.
    virtual void detachTarget(StreamVideoTarget& target) = 0;
    // Whether some target shows the stream now.
    [[nodiscard]] virtual bool hasTarget() const = 0;
    // The size of the last frame decoded; 0 before one.
    [[nodiscard]] virtual int32_t frameWidth() const = 0;
    [[nodiscard]] virtual int32_t frameHeight() const = 0;

protected:
    ~StreamVideoSource() = default;
};

// The native core of a net stream's script object, through which display objects reach its video.
class NetStreamCore {
public:
    // Null for a stream that carries no video; otherwise the same source, alive, for as long as the
    // script object lives (a video texture keeps it while its native mode runs).
    [[nodiscard]] virtual StreamVideoSource* videoSource() = 0;

protected:
    ~NetStreamCore() = default;
};

}  // namespace lumio
