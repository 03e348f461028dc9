#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "platform/gl/GLDispatch.h"

namespace lumio {

class GLRenderInterface;

// A GL buffer object of mesh data. Its name comes from the renderer's pool of free names and goes
// back there when the buffer is destroyed or released. The renderer's createBuffer registers it:
// it loses its name with the renderer's resources (the owner uploads again) and forgets the
// renderer when that goes first.
class GLBuffer final : public GPUBuffer, public GPURendererResource {
public:
    GLBuffer(GLRenderInterface& renderer, Kind kind) : renderer_(&renderer), kind_(kind) {}
    ~GLBuffer() override;
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    [[nodiscard]] bool isValid() const override { return name_ != 0; }
    bool uploadVertices(int32_t count, int32_t components, int32_t bytesPerComponent, const void* data) override;
    bool uploadIndices(int32_t count, const uint16_t* data) override;
    [[nodiscard]] int32_t elementCount() const override { return count_; }
    [[nodiscard]] int32_t componentCount() const override { return components_; }
    void bind() const;
    void unbind() const;
    void release();
    // The name goes back to the pool, which forgets it with the renderer's other names.
    void dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) override;
    [[nodiscard]] GLuint name() const { return name_; }

private:
    [[nodiscard]] GLenum target() const { return kind_ == Kind::Indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER; }

    GLRenderInterface* renderer_;
    Kind kind_;
    GLuint name_ = 0;
    int32_t count_ = 0;
    int32_t components_ = 0;
};

}  // namespace lumio
