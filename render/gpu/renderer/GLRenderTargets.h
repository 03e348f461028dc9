#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GpuWindowRenderer.h"

#include <cstdint>
#include <memory>

namespace lumio {

class GLFramebuffer;
class OpenGLDisplayContext;

// An offscreen render target drawn into a texture of its own (with depth and stencil), which can
// then be sampled: layers, filter buffers and test targets. Its texture rows are stored bottom up.
class GLTextureTarget final : public GPURenderTarget, public GPUTextureSource {
public:
    GLTextureTarget(OpenGLDisplayContext& device, int32_t width, int32_t height);
    ~GLTextureTarget() override;
    GLTextureTarget(const GLTextureTarget&) = delete;
    GLTextureTarget& operator=(const GLTextureTarget&) = delete;

    // Resizes the texture (its contents are lost when the size changes).
    void resize(int32_t width, int32_t height);
    void setAntialiasLevel(int32_t level);
    // Renders through the display target's anti-aliasing modes, as the frame it is placed into.
    void setDisplayModes(bool displayModes);
    // Drops the GL objects; the next begin makes them again.
    void releaseGL();
    // As releaseGL, without a GL call (the context cannot be made current): the names are dropped.
    void forgetGL();
    // Draws into a texture owned elsewhere (of the target's size) instead of its own, until
    // detached with 0; the target never deletes it.
    void attachTexture(GLuint texture) { outside_ = texture; }

    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    [[nodiscard]] bool hasDepth() const override { return false; }
    // The framebuffer's render scale: 2 when it draws 2 x 2 supersampled.
    [[nodiscard]] float scale() const override;
    [[nodiscard]] bool begin(bool keep) override;
    void end() override;

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] uint32_t flags(const IGPURenderInterface&) const override { return GPUTextureFlags::kTranslucent; }

    [[nodiscard]] GLuint texture() const { return outside_ != 0 ? outside_ : texture_; }

private:
    OpenGLDisplayContext& device_;
    std::unique_ptr<GLFramebuffer> framebuffer_;
    GLuint texture_ = 0;
    GLuint outside_ = 0;
    int32_t width_;
    int32_t height_;
    int32_t level_ = 0;
    bool displayModes_ = false;
};

}  // namespace lumio
