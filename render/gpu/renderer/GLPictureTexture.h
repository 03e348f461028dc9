#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>

namespace lumio {

class GLRenderInterface;

// A picture texture of the GL display renderer: plain RGBA storage (no red and blue exchange: GL
// draws it in its own channel order), drawn into through the renderer's shared texture target and
// sampled as any texture. It is registered with the renderer that made it: it drops its storage with
// the renderer's resources, and forgets the renderer when that goes first.
class GLPictureTexture final : public GPUPictureTexture, public GPURendererResource {
public:
    explicit GLPictureTexture(GLRenderInterface& renderer) : renderer_(&renderer) {}
    ~GLPictureTexture() override;
    GLPictureTexture(const GLPictureTexture&) = delete;
    GLPictureTexture& operator=(const GLPictureTexture&) = delete;

    [[nodiscard]] bool isValid() const override { return name_ != 0; }
    bool allocate(int32_t width, int32_t height) override;
    // Without mayIssueGLCalls the name is forgotten, not deleted; a null renderer is forgotten too.
    void dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) override;

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    [[nodiscard]] uint32_t flags(const IGPURenderInterface&) const override { return GPUTextureFlags::kTranslucent; }

    [[nodiscard]] GLuint name() const { return name_; }

private:
    void release(bool deleteName);

    GLRenderInterface* renderer_;
    GLuint name_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    GLint filter_ = GL_NEAREST;
};

}  // namespace lumio
