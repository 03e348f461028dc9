/*
 * Owns one RGBA texture and its size on behalf of a renderer that may go away first. allocate
 * creates or resizes the storage, and release gives the name up for the destructor, a failed
 * allocate and dropGLObjects alike.
 */
#include "render/gpu/renderer/GLPictureTexture.h"

#include "render/gpu/gl/GLTextureBinding.h"
#include "render/gpu/renderer/GLRenderInterface.h"

namespace lumio {

GLPictureTexture::~GLPictureTexture() {
    if (renderer_ == nullptr) return;
    renderer_->unregisterResource(*this);
    // The delete must reach the context the name was made in.
    renderer_->makeCurrent();
    release(true);
}

bool GLPictureTexture::allocate(int32_t width, int32_t height) {
    if (renderer_ == nullptr || width < 1 || height < 1) return false;
    int32_t clampedWidth = width, clampedHeight = height;
    renderer_->clampTextureSize(clampedWidth, clampedHeight);
    // A picture is drawn whole: one past the device's largest texture cannot be.
    if (clampedWidth != width || clampedHeight != height) return false;
    // An unchanged size keeps the storage with its old texels; nothing is cleared.
    if (name_ != 0 && width == width_ && height == height_) return true;
    renderer_->makeCurrent();
    GLDispatch& api = gl();
    if (name_ == 0) api.GenTextures(1, &name_);
    if (name_ == 0) return false;
    allocateClampedRGBATexture(name_, width, height);
    filter_ = -1;
    width_ = width;
    height_ = height;
    if (renderer_->drainGLErrors() == GL_NO_ERROR) return true;
    // The storage has already been replaced, so a failure ends with no name and a size of 0 x 0,
    // and isValid answers false.
    release(true);
    return false;
}

void GLPictureTexture::release(bool deleteName) {
    if (name_ != 0 && deleteName) gl().DeleteTextures(1, &name_);
    name_ = 0;
    width_ = height_ = 0;
}

void GLPictureTexture::dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) {
    release(mayIssueGLCalls);
    // From here on allocate and bind answer false and the destructor does nothing.
    if (renderer == nullptr) renderer_ = nullptr;
}

bool GLPictureTexture::bind(IGPURenderInterface&, int32_t unit, int32_t, int32_t filter) {
    if (renderer_ == nullptr || name_ == 0) return false;
    bindTexture2DFiltered(name_, unit, filter, filter_);
    return true;
}

void GLPictureTexture::unbind(IGPURenderInterface&, int32_t unit) { unbindTexture2D(unit); }

}  // namespace lumio
