#pragma once

#include "platform/gl/GLDispatch.h"

#include <array>
#include <cstdint>

namespace lumio {

// A single-sampled copy of the pixels a layer of a separable blend mode is composited over: the
// blend's program reads the destination from it (at its own fragment's framebuffer pixel) and writes
// the blended colour in place of the destination, so every mode blends as the CPU rasteriser does,
// over transparent targets (cache pictures) too. A multisampled destination is resolved into the
// copy by a framebuffer blit; a single-sampled one is blitted, or copied where the device has no
// blit. The copy is sized to the destination's framebuffer and grows with it.
class GLBackdropCopy {
public:
    GLBackdropCopy() = default;
    ~GLBackdropCopy() { release(true); }
    GLBackdropCopy(const GLBackdropCopy&) = delete;
    GLBackdropCopy& operator=(const GLBackdropCopy&) = delete;

    // Copies the box (x, y, width, height, in framebuffer pixels) of the bound draw framebuffer, a
    // framebuffer of at least boxEnd pixels on each axis; blit: the device blits framebuffers.
    // False when GL gave no texture or framebuffer. The draw framebuffer is bound again afterwards.
    bool copy(const std::array<GLint, 4>& box, bool blit);
    // Binds the copy to the sampler unit, sampled nearest.
    void bind(int32_t unit) const;
    // The scale from framebuffer pixels to the copy's texture coordinates.
    [[nodiscard]] std::array<float, 2> pixelScale() const {
        return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
    }
    // Drops the texture and framebuffer (deleting them only when mayIssueGLCalls).
    void release(bool mayIssueGLCalls);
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
