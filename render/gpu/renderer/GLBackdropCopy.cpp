#include "render/gpu/renderer/GLBackdropCopy.h"

#include "render/gpu/gl/GLTextureBinding.h"

#include <algorithm>

namespace lumio {

bool GLBackdropCopy::ensureSize(GLint width, GLint height) {
    GLDispatch& api = gl();
    if (texture_ == 0) api.GenTextures(1, &texture_);
    if (framebuffer_ == 0) api.GenFramebuffers(1, &framebuffer_);
    if (texture_ == 0 || framebuffer_ == 0) return false;
    if (width <= width_ && height <= height_) return true;
    // Grown to cover both the old and the new size, so that alternating targets keep one texture.
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    allocateClampedRGBATexture(texture_, width_, height_);
    GLint drawn = 0;
    api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    return true;
}

bool GLBackdropCopy::copy(const std::array<GLint, 4>& box, const ResolveEntryPoints& entryPoints) {
    const auto [x, y, width, height] = box;
    if (width <= 0 || height <= 0 || !ensureSize(x + width, y + height)) return false;
    GLDispatch& api = gl();
    GLint drawn = 0;
    api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    GLint sampleBuffers = 0;
    if (entryPoints.blit == nullptr && entryPoints.resolve != nullptr) {
        api.GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    }
    copiedPixels_ += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (entryPoints.blit != nullptr || sampleBuffers > 0) {
        // Read and draw framebuffers of their own: the blit needs equal rectangles on both sides to
        // resolve; the resolve moves the scissored pixels.
        api.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
        api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        if (entryPoints.blit != nullptr) {
            entryPoints.blit(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            GLint scissored = 0;
            api.GetIntegerv(GL_SCISSOR_TEST, &scissored);
            std::array<GLint, 4> scissor{};
            api.GetIntegerv(GL_SCISSOR_BOX, scissor.data());
            api.Enable(GL_SCISSOR_TEST);
            api.Scissor(x, y, width, height);
            entryPoints.resolve();
            api.Scissor(scissor[0], scissor[1], scissor[2], scissor[3]);
            if (scissored == 0) api.Disable(GL_SCISSOR_TEST);
        }
        api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
        return true;
    }
    // A single-sampled destination (or one the device resolves as it is read): its texels straight
    // into the copy, read from the framebuffer bound (devices without a blit have no read binding).
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.CopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, width, height);
    api.BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GLBackdropCopy::bind(int32_t unit) const { bindTexture2DWithFilter(texture_, unit, 0); }

void GLBackdropCopy::release(bool mayIssueGLCalls) {
    if (mayIssueGLCalls) {
        if (framebuffer_ != 0) gl().DeleteFramebuffers(1, &framebuffer_);
        if (texture_ != 0) gl().DeleteTextures(1, &texture_);
    }
    framebuffer_ = 0;
    texture_ = 0;
    width_ = 0;
    height_ = 0;
}

}  // namespace lumio
