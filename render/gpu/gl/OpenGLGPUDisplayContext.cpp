#include "render/gpu/gl/OpenGLGPUDisplayContext.h"

#include <algorithm>

namespace lumio {

OpenGLGPUDisplayContext::OpenGLGPUDisplayContext(GLDisplayView& view, std::unique_ptr<GLPlatformContext> platform,
                                                 int32_t width, int32_t height)
    : OpenGLDisplayContext(view, std::move(platform), width, height),
      stageTexture_(std::make_unique<GLRenderTextureSurface>(*this, width, height, kStageTextureFlags)) {}

OpenGLGPUDisplayContext::~OpenGLGPUDisplayContext() {
    if (makeCurrent() && scratchTexture_ != 0) gl().DeleteTextures(1, &scratchTexture_);
    stageTexture_.reset();
}

bool OpenGLGPUDisplayContext::reconfigure(int32_t width, int32_t height) {
    if (surfacesStale_ || !resize(width, height)) return false;
    if (stageTexture_->width() == width && stageTexture_->height() == height) return true;
    const int32_t flags = stageTexture_->flags();
    stageTexture_.reset();
    stageTexture_ = std::make_unique<GLRenderTextureSurface>(*this, width, height, flags);
    return stageTexture_->create();
}

bool OpenGLGPUDisplayContext::compositePlanes() {
    if (attachedPlaneCount() == 0 || !hasGpuRenderer()) return false;
    IGPURenderInterface& renderer = *gpuRenderer();
    renderer.flushPendingDraws();
    const bool drew = drawPlanes();
    renderer.resetState();
    return drew;
}

void OpenGLGPUDisplayContext::releaseResources() {
    view().gpuResourcesGoingAway();
    {
        DisplayGPULock::Scope scope(lock(), this, GPULockReason::Surface);
        if (makeCurrent()) {
            if (scratchTexture_ != 0) gl().DeleteTextures(1, &scratchTexture_);
            stageTexture_->destroy();
            // The render interface gives back its GPU objects while the context can still take
            // them, and stays: it makes them again on demand once the context is back.
            if (hasGpuRenderer()) gpuRenderer()->prepareForLoss();
        } else {
            // Nothing can be given back to a context that cannot be made current, but the names
            // held die with it: the stage texture and the render interface forget every one of
            // them without a GL call (the context current now may be another display's), so that
            // none is used once a new context is in place.
            stageTexture_->forget();
            if (hasGpuRenderer()) gpuRenderer()->releaseAll();
        }
        scratchTexture_ = 0;
        scratchWidth_ = 0;
        scratchHeight_ = 0;
    }
    OpenGLDisplayContext::releaseResources();
}

std::unique_ptr<BitmapSurface> OpenGLGPUDisplayContext::createSurface(int32_t width, int32_t height, uint32_t format,
                                                                      int32_t flags) {
    if ((flags & kGLSurfaceFlagVideo) != 0) return nullptr;
    if ((flags & kSurfaceFlagCpuMemory) == 0) {
        GLint maxTexture = 0;
        gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        if (width > maxTexture || height > maxTexture) return nullptr;
        const int32_t textureFlags = flags | (platformContext()->caps().texturesRGBA4444 ? kGLSurfaceFlag4444 : 0);
        auto surface = std::make_unique<GLRenderTextureSurface>(*this, width, height, textureFlags);
        if (surface->create()) return surface;
    }
    return MemoryBitmapSurface::create(width, height, format);
}

void OpenGLGPUDisplayContext::ensureScratchTexture(int32_t width, int32_t height) {
    if (scratchWidth_ >= width && scratchHeight_ >= height) return;
    DisplayGPULock::Scope scope(lock(), this, GPULockReason::ScratchTexture);
    if (!makeCurrent()) return;
    GLDispatch& api = gl();
    if (scratchTexture_ != 0) api.DeleteTextures(1, &scratchTexture_);
    scratchWidth_ = std::max(scratchWidth_, width);
    scratchHeight_ = std::max(scratchHeight_, height);
    api.GenTextures(1, &scratchTexture_);
    api.BindTexture(GL_TEXTURE_2D, scratchTexture_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, scratchWidth_, scratchHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (drainGLErrors() != GL_NO_ERROR) {
        api.DeleteTextures(1, &scratchTexture_);
        scratchTexture_ = 0;
        return;
    }
    api.BindTexture(GL_TEXTURE_2D, 0);
    scratchInverseSize_ = {1.0f / static_cast<float>(scratchWidth_), 1.0f / static_cast<float>(scratchHeight_)};
}

}  // namespace lumio
