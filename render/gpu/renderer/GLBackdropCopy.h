#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GLPlatformContext.h"

#include <array>
#include <cstdint>

namespace lumio {

// A single-sampled copy of the pixels a layer of a separable blend mode is composited over: the
// blend's program reads the destination from it (at its own fragment's framebuffer pixel) and writes
// the blended colour in place of the destination, so every mode blends as the CPU rasteriser does,
// over transparent targets (cache pictures) too. The copy is sized to the destination's framebuffer
// and grows with it.
class GLBackdropCopy {
public:
    // The device's entry points that can move a multisampled destination's pixels into the copy: a
    // framebuffer blit (which resolves), or, without one, a multisample resolve of the scissored
    // pixels of the read framebuffer into the draw framebuffer. Null where the device has none.
    struct ResolveEntryPoints {
        GLPlatformContext::BlitFunction blit = nullptr;
        GLPlatformContext::ResolveFunction resolve = nullptr;
    };

    GLBackdropCopy() = default;
    ~GLBackdropCopy() { release(true); }
    GLBackdropCopy(const GLBackdropCopy&) = delete;
    GLBackdropCopy& operator=(const GLBackdropCopy&) = delete;

    // Copies the box (x, y, width, height, in framebuffer pixels) of the bound draw framebuffer, a
    // framebuffer of at least boxEnd pixels on each axis: by the blit where the device has one, by
    // the resolve where the destination is multisampled and the device has no blit, else by a copy
    // of texels (a single-sampled destination, or one the device resolves as it is read). False
    // when GL gave no texture or framebuffer. The draw framebuffer (and the scissor a resolve sets)
    // is bound again afterwards.
    bool copy(const std::array<GLint, 4>& box, const ResolveEntryPoints& entryPoints);
    // Binds the copy to the sampler unit, sampled nearest.
    void bind(int32_t unit) const;
    // The scale from framebuffer pixels to the copy's texture coordinates.
    [[nodiscard]] std::array<float, 2> pixelScale() const {
        return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
    }
    // Drops the texture and framebuffer (deleting them only when mayIssueGLCalls).
    void release(bool mayIssueGLCalls);
    // The copy's texture (0 before the first copy).
    [[nodiscard]] GLuint texture() const { return texture_; }
    // The pixels copied so far, every box counted.
    [[nodiscard]] uint64_t copiedPixels() const { return copiedPixels_; }

private:
    [[nodiscard]] bool ensureSize(GLint width, GLint height);

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    GLint width_ = 0;
    GLint height_ = 0;
    uint64_t copiedPixels_ = 0;
};

}  // namespace lumio
