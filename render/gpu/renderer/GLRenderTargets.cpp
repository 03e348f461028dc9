/*
 * Draws into a texture through a framebuffer, both made on demand by begin, so size, level and
 * modes can be set before any GL object exists. A frame runs begin, drawing, end, and then bind
 * for sampling. The setters store their value for the next framebuffer and pass it on to a live
 * one.
 */
#include "render/gpu/renderer/GLRenderTargets.h"

#include "render/gpu/gl/GLFramebuffer.h"
#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"

namespace lumio {

GLTextureTarget::GLTextureTarget(OpenGLDisplayContext& device, int32_t width, int32_t height)
    : device_(device), width_(width), height_(height) {}

GLTextureTarget::~GLTextureTarget() { releaseGL(); }

void GLTextureTarget::resize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    // The own texture was allocated at the old size; begin allocates another at the new one.
    releaseGL();
    width_ = width;
    height_ = height;
}

void GLTextureTarget::setAntialiasLevel(int32_t level) {
    level_ = level;
    if (framebuffer_) framebuffer_->setLevel(level);
}

void GLTextureTarget::setDisplayModes(bool displayModes) {
    displayModes_ = displayModes;
    if (framebuffer_) framebuffer_->setDisplayModes(displayModes);
}

void GLTextureTarget::releaseGL() {
    // The framebuffer goes before the texture attached to it. An outside texture is left alone.
    framebuffer_.reset();
    if (texture_ != 0) gl().DeleteTextures(1, &texture_);
    texture_ = 0;
}

void GLTextureTarget::forgetGL() {
    // Names must be forgotten before the reset destroys their holder.
    if (framebuffer_) framebuffer_->forget();
    framebuffer_.reset();
    texture_ = 0;
}

bool GLTextureTarget::begin(bool /*keep*/) {
    GLDispatch& api = gl();
    // An attached outside texture makes an own one needless.
    if (outside_ == 0 && texture_ == 0) {
        api.GenTextures(1, &texture_);
        if (texture_ == 0) return false;
        allocateClampedRGBATexture(texture_, width_, height_);
    }
    if (!framebuffer_) {
        framebuffer_ = std::make_unique<GLFramebuffer>(device_);
        framebuffer_->setDepthStencil(true);
        framebuffer_->setLevel(level_);
        framebuffer_->setDisplayModes(displayModes_);
    }
    // Attached at each begin, since attachTexture or a release may have changed what texture()
    // returns.
    framebuffer_->attachTexture(texture(), width_, height_, true);
    return framebuffer_->bind(nullptr, true);
}

float GLTextureTarget::scale() const { return framebuffer_ ? framebuffer_->scale() : 1.0f; }

void GLTextureTarget::end() {
    if (framebuffer_) (void)framebuffer_->resolve(nullptr);
}

bool GLTextureTarget::bind(IGPURenderInterface&, int32_t unit, int32_t, int32_t filter) {
    if (texture() == 0) return false;
    bindTexture2DWithFilter(texture(), unit, filter);
    return true;
}

void GLTextureTarget::unbind(IGPURenderInterface&, int32_t unit) { unbindTexture2D(unit); }

}  // namespace lumio
