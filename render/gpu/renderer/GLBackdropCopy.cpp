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

bool GLBackdropCopy::copy(const std::array<GLint, 4>& box, bool blit) {
    const auto [x, y, width, height] = box;
    if (width <= 0 || height <= 0 || !ensureSize(x + width, y + height)) return false;
    copiedPixels_ += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    GLDispatch& api = gl();
    GLint drawn = 0;
    api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    if (blit) {
        // A multisampled source is resolved by the blit, which needs equal rectangles on both sides.
        api.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
        api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        api.BlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
        return true;
    }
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
