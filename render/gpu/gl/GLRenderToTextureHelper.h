#pragma once

#include "render/gpu/gl/GLBlitPrograms.h"

#include <cstdint>
#include <memory>

namespace lumio {

class OpenGLDisplayContext;

// A frame whose planes a blit program samples (a video frame's luma and chroma textures).
class BlitFrameSource {
public:
    virtual ~BlitFrameSource() = default;
    virtual void bindPlanes() = 0;
    virtual void unbindPlanes() = 0;
};

// The quad that renders a frame of width x height into a texture of textureWidth x textureHeight:
// positions cover the whole texture; u runs from 0 to textureWidth x uScale, v from 0 on the bottom
// row to height x vScale on the top row.
[[nodiscard]] BlitQuad renderFrameQuad(int32_t width, int32_t height, int32_t textureWidth, int32_t textureHeight,
                                       float uScale, float vScale);

// Renders frames through a blit program into a texture of its own (sizes raised to multiples of
// 32), through a private framebuffer; the Stage3D video textures sample the result.
class GLRenderToTextureHelper {
public:
    explicit GLRenderToTextureHelper(OpenGLDisplayContext& owner) : owner_(owner) {}
    ~GLRenderToTextureHelper();
    GLRenderToTextureHelper(const GLRenderToTextureHelper&) = delete;
    GLRenderToTextureHelper& operator=(const GLRenderToTextureHelper&) = delete;

    // Renders when a new frame is due (markDirty); false for an empty frame or a missing texture.
    [[nodiscard]] bool renderFrame(const BlitColourMatrix* colourMatrix, int32_t width, int32_t height,
                                   BlitFrameSource& source, BlitKind kind, float lumaOffset, float uScale,
                                   float vScale);
    void markDirty() { dirty_ = true; }
    void release();

    [[nodiscard]] GLuint texture() const { return texture_; }
    [[nodiscard]] int32_t textureWidth() const { return textureWidth_; }
    [[nodiscard]] int32_t textureHeight() const { return textureHeight_; }

private:
    OpenGLDisplayContext& owner_;
    std::unique_ptr<GPUResourceOwner> programOwner_;
    std::unique_ptr<GLBlitPrograms> programs_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    bool dirty_ = true;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
};

}  // namespace lumio
