#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GPUResource.h"
#include "render/stage3d/IVideoPlane.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace lumio {

class OpenGLDisplayContext;

// A rectangle of a video frame or of the stage: corner and size in pixels.
struct VideoRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A stage video plane whose RGBA frames another thread (a platform decoder) writes into a double
// buffer: the writer fills the back buffer without the lock, then publishes it with the
// rectangles to show; the rendering thread uploads the front buffer and draws its rectangles.
// Invariant: only publish swaps front and back, and only the writer publishes, so the buffer the
// writer fills between writeBuffer and publish is never the one drawn. GL calls happen in draw
// and release only, on the rendering thread.
class GPUSharedVideoPlane final : public IVideoPlane, private GPUResourceLink {
public:
    static constexpr size_t kMaxRects = 4;

    explicit GPUSharedVideoPlane(OpenGLDisplayContext& context);
    // Leaves the display context's plane slots and deletes its textures with the display's
    // context made current; when it cannot be, the names are forgotten (no GL call).
    ~GPUSharedVideoPlane() override;
    GPUSharedVideoPlane(const GPUSharedVideoPlane&) = delete;
    GPUSharedVideoPlane& operator=(const GPUSharedVideoPlane&) = delete;

    // Writer: the size of the frames from now on.
    void setFrameSize(int32_t width, int32_t height);
    // Writer: the back buffer (at the wanted size) at (x, y), with its row bytes; null when it
    // cannot be had.
    [[nodiscard]] uint8_t* writeBuffer(int32_t x, int32_t y, int32_t& stride);
    // Writer: the back buffer becomes the front one, showing each source rectangle of the frame
    // in its destination rectangle of the stage. More than four pairs are shown as the bounding
    // rectangles of all of them.
    void publish(const VideoRect* sources, const VideoRect* destinations, size_t count);
    // The part of the stage the destinations show in (stage pixels, y down, as the destinations);
    // an empty one shows nothing. Without one the destinations show whole.
    void setClip(const SRECT& clip);
    // Frees both buffers; nothing is drawn until the next publish. Not while a writer fills.
    void clear();
    // Rendering thread: uploads the front buffer when it changed and draws its rectangles at
    // origin with blending, through the device's blit programs, scissored to the clip inside the
    // scissor the display context has on.
    void draw(int32_t originX, int32_t originY, const std::array<float, 4>& projection);

    // IVideoPlane: shown while a frame is published; drawn at the plane rectangle's corner by
    // the display context's underlay.
    [[nodiscard]] bool isActive() override { return rectCount() != 0; }
    [[nodiscard]] bool presentsDirectly() const override { return false; }
    bool drawFrame(GLBlitPrograms& programs, const std::array<float, 4>& projection) override;

    [[nodiscard]] size_t rectCount() const;
    [[nodiscard]] GLuint frontTexture() const;

private:
    struct Buffer {
        GLuint texture = 0;
        bool reallocate = true;
        bool upload = false;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;
    };

    void release() override { dropTextures(true); }
    void forget() override { dropTextures(false); }
    [[nodiscard]] bool restore() override { return true; }
    void dropTextures(bool mayIssueGLCalls);

    OpenGLDisplayContext& context_;
    mutable std::mutex lock_;
    std::array<Buffer, 2> buffers_{};
    size_t front_ = 0;
    size_t count_ = 0;
    std::array<VideoRect, kMaxRects> sources_{};
    std::array<VideoRect, kMaxRects> destinations_{};
    std::optional<SRECT> clip_;
    int32_t wantedWidth_ = 0;
    int32_t wantedHeight_ = 0;
};

}  // namespace lumio
