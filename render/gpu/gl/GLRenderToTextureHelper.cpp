/*
 * Converts a frame's planes into one RGBA texture by drawing a quad through a blit program into a
 * private framebuffer. renderFrame draws only while the dirty flag is set, so calls between new
 * frames return at once and leave the last texture in place. Texture, framebuffer and programs are
 * created on demand and reused; a change of frame size replaces the texture and the framebuffer
 * that held it. renderFrame expects its caller to have the context current, while the destructor
 * sees to that itself.
 */
#include "render/gpu/gl/GLRenderToTextureHelper.h"

#include "render/gpu/gl/OpenGLDisplayContext.h"

namespace lumio {

BlitQuad renderFrameQuad(int32_t /*width*/, int32_t height, int32_t textureWidth, int32_t textureHeight,
                         float uScale, float vScale) {
    const float right = static_cast<float>(textureWidth);
    const float bottom = static_cast<float>(textureHeight);
    const float uRight = right * uScale;
    const float vTop = static_cast<float>(height) * vScale;
    // The bottom row starts at the source's first row, whatever the frame's width.
    return BlitQuad{{{0.0f, 0.0f, 0.0f, vTop}, {right, 0.0f, uRight, vTop}, {0.0f, bottom, 0.0f, 0.0f},
                     {right, bottom, uRight, 0.0f}}};
}

GLRenderToTextureHelper::~GLRenderToTextureHelper() {
    // GL deletes names in the current context, so release is skipped when this one cannot be made
    // current.
    if (owner_.makeCurrent()) release();
}

bool GLRenderToTextureHelper::renderFrame(const BlitColourMatrix* colourMatrix, int32_t width, int32_t height,
                                          BlitFrameSource& source, BlitKind kind, float lumaOffset, float uScale,
                                          float vScale) {
    if (!dirty_) return true;
    dirty_ = false;
    if (width == 0 || height == 0) return false;
    GLDispatch& api = gl();
    // The texture, at the frame's size raised to multiples of 32.
    if (width != width_ || height != height_) {
        if (texture_ != 0) api.DeleteTextures(1, &texture_);
        texture_ = 0;
        width_ = width;
        height_ = height;
        // Adding 31 and clearing the low five bits rounds up: 100 becomes 128, and 96 stays 96.
        textureWidth_ = (width + 31) & ~31;
        textureHeight_ = (height + 31) & ~31;
    }
    if (texture_ == 0) {
        api.GenTextures(1, &texture_);
        if (texture_ == 0) return false;
        api.BindTexture(GL_TEXTURE_2D, texture_);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The old framebuffer has the deleted texture attached; dropping it makes the code below
        // attach the new one.
        if (framebuffer_ != 0) {
            api.DeleteFramebuffers(1, &framebuffer_);
            framebuffer_ = 0;
        }
    }
    // Draw into the private framebuffer, then give the previous binding back.
    GLint previous = 0;
    api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (framebuffer_ == 0) {
        api.GenFramebuffers(1, &framebuffer_);
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    } else {
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    if (programs_ == nullptr) {
        programOwner_ = std::make_unique<GPUResourceOwner>();
        programs_ = std::make_unique<GLBlitPrograms>(*programOwner_);
    }
    // State left on by earlier drawing could clip, blend or cull the quad. It is not restored
    // afterwards.
    for (GLenum capability : {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE}) {
        api.Disable(capability);
    }
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    owner_.setViewport(SRECT{0, textureWidth_, 0, textureHeight_}, 1.0f);
    source.bindPlanes();
    // A pair of exact ones stands for "no scale given": for a frame 50 high in a 128 x 64 texture,
    // u then runs to 1 and v to 50/64 = 0.78125.
    if (uScale == 1.0f && vScale == 1.0f) {
        uScale = 1.0f / static_cast<float>(textureWidth_);
        vScale = 1.0f / static_cast<float>(textureHeight_);
    }
    const BlitQuad quad = renderFrameQuad(width, height, textureWidth_, textureHeight_, uScale, vScale);
    // Scales, then offsets: y 0 maps to clip 1 and y textureHeight_ to -1, so the quad's bottom
    // row, with v 0, lands in the texture's first row.
    const std::array<float, 4> projection{2.0f / static_cast<float>(textureWidth_),
                                          -2.0f / static_cast<float>(textureHeight_), -1.0f, 1.0f};
    programs_->drawQuad(kind, projection, quad, colourMatrix, 0, lumaOffset);
    source.unbindPlanes();
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    owner_.forceFramebufferRebind();
    return true;
}

void GLRenderToTextureHelper::release() {
    GLDispatch& api = gl();
    dirty_ = true;
    if (texture_ != 0) api.DeleteTextures(1, &texture_);
    if (framebuffer_ != 0) api.DeleteFramebuffers(1, &framebuffer_);
    texture_ = 0;
    framebuffer_ = 0;
    // No accepted frame has size 0, so the next renderFrame recomputes the texture size and builds
    // everything again.
    width_ = height_ = 0;
    if (programs_ != nullptr) programs_->releaseGL();
}

}  // namespace lumio
