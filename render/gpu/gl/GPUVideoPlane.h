#pragma once

#include "render/gpu/gl/GLRenderToTextureHelper.h"
#include "render/gpu/gl/GLVideoTextureSurface.h"
#include "render/stage3d/IVideoPlane.h"

#include <array>
#include <memory>
#include <mutex>

namespace lumio {

class OpenGLDisplayContext;

// The frame store of one source of a GPU video plane: a video surface that a decoder thread
// writes between lockFrame and unlockFrame, and that the rendering thread samples under the same
// lock.
class GLVideoFrameTexture final : public BlitFrameSource {
public:
    // flags: the video surface's creation flags (three planes, alpha), kept across sizes.
    GLVideoFrameTexture(OpenGLDisplayContext& context, int32_t width, int32_t height, uint32_t flags = 0);

    // Writer: takes the store for the frame's copy; unlockFrame releases it.
    bool lockFrame(int32_t frameId);
    void unlockFrame();
    [[nodiscard]] int32_t lockedFrameId() const { return frameId_; }
    // Frames of another size or as RGB: the planes and their textures are made again.
    bool setSize(int32_t width, int32_t height);
    [[nodiscard]] bool useRGB() { return surface_->useRGB(); }
    [[nodiscard]] bool copyYUV(const std::array<const uint8_t*, 4>& planes, int32_t firstRow, int32_t rowCount,
                               int32_t lumaStride, int32_t chromaStride) {
        return surface_->copyYUV(planes, firstRow, rowCount, lumaStride, chromaStride);
    }
    [[nodiscard]] bool copyRGB(const uint8_t* source, int32_t stride, bool convert) {
        return surface_->copyRGB(source, stride, convert);
    }

    // Rendering thread.
    [[nodiscard]] BlitKind blitKind() const { return surface_->blitKind(); }
    [[nodiscard]] std::array<float, 2> textureCoordinateScale() const { return surface_->textureCoordinateScale(); }
    // The frame size, read under the writer's lock (a decoder may resize meanwhile).
    [[nodiscard]] int32_t width() const {
        const std::lock_guard<std::recursive_mutex> hold(lock_);
        return width_;
    }
    [[nodiscard]] int32_t height() const {
        const std::lock_guard<std::recursive_mutex> hold(lock_);
        return height_;
    }
    // Whether a frame has been copied in since the planes were made.
    [[nodiscard]] bool hasPixels();
    // Creates the textures or uploads a pending frame.
    void ensureTextures();
    // The texture of a plane bound on a unit after ensureTextures; 0 when it has none.
    [[nodiscard]] GLuint planeTexture(int32_t unit, size_t plane);
    // Whether a frame arrived since the last draw (cleared by the draw's upload).
    [[nodiscard]] bool frameChanged();
    void bindPlanes() override;
    // Binds plane i to unit unit + i, sampled linearly for filter 2, else nearest (kept for later
    // draws).
    void bindPlanes(int32_t unit, int32_t filter);
    void unbindPlanes() override { surface_->unbindPlanes(); }
    // Drops the plane textures; the next draw makes them again from the bytes.
    void releaseTextures() { surface_->deleteTextures(); }

private:
    OpenGLDisplayContext& context_;
    int32_t width_;
    int32_t height_;
    uint32_t flags_;
    std::unique_ptr<GLVideoTextureSurface> surface_;
    mutable std::recursive_mutex lock_;
    int32_t frameId_ = 0;
};

// A stage video plane drawn by the GL device: up to 24 frame stores, one of them current, drawn
// into the plane's rectangle under the stage; its current frame can also be rendered into an RGBA
// texture of its own for a Stage3D video texture.
class GPUVideoPlane final : public GLRenderToTextureHelper, public IVideoPlane {
public:
    static constexpr int32_t kFrameStores = 24;

    explicit GPUVideoPlane(OpenGLDisplayContext& context) : GLRenderToTextureHelper(context), context_(context) {}
    // Leaves the display context's plane slots and drops its textures.
    ~GPUVideoPlane() override;

    // IVideoPlane: shown while it has a current store; drawn by the display context's underlay.
    [[nodiscard]] bool isActive() override { return currentStore() != nullptr; }
    [[nodiscard]] bool presentsDirectly() const override { return false; }
    // Draws the current frame over the plane rectangle, its first row at the top, YUV frames decoded
    // with the plane's colour space (BT.601 when it has none); false without a current store or an
    // empty rectangle.
    bool drawFrame(GLBlitPrograms& programs, const std::array<float, 4>& projection) override;
    void setSize(int32_t width, int32_t height) override;

    // A new store of the size (and video surface flags) in slot index (0 to 23); null for another
    // index.
    GLVideoFrameTexture* createFrameTexture(int32_t index, int32_t width, int32_t height, uint32_t flags = 0);
    void deleteFrameTexture(int32_t index);
    void setCurrentIndex(int32_t index);
    [[nodiscard]] GLVideoFrameTexture* currentStore() const;
    // The current frame's size; 0 without a current store.
    [[nodiscard]] uint32_t videoFrameWidth() const;
    [[nodiscard]] uint32_t videoFrameHeight() const;
    // The current store once a frame has been copied into it; null before or without one.
    [[nodiscard]] GLVideoFrameTexture* currentFrameWithPixels() const;
    // The texture a sampler of the current frame reads: the rendered RGBA texture once made, else
    // the current store's first plane; 0 without a current store.
    [[nodiscard]] GLuint currentTexture(int32_t unit);
    [[nodiscard]] GLenum currentTarget() const { return currentStore() != nullptr ? GL_TEXTURE_2D : 0; }
    // Renders the current frame into the RGBA texture when it changed; redrawn tells whether it did.
    bool renderCurrentFrame(const BlitColourMatrix* colourMatrix, bool& redrawn, float lumaOffset);
    // Drops every store's textures and the rendered texture (their bytes stay).
    void release();

private:
    OpenGLDisplayContext& context_;
    // Marks the rendered texture stale and the plane due for a redraw.
    void markChanged();

    std::array<std::unique_ptr<GLVideoFrameTexture>, kFrameStores> stores_{};
    int32_t current_ = -1;
};

}  // namespace lumio
