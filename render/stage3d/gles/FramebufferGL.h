#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/stage3d/Context3DCodes.h"
#include "render/stage3d/Context3DRenderTarget.h"

#include <array>
#include <cstdint>

namespace lumio {

class Context3DGL;
class GLTextureRecord;

// A framebuffer object a Stage3D context draws into: the back buffer, or a cached render-to-texture
// target to which up to four texture faces are attached. It owns a colour texture (the back
// buffer's pixels), a packed depth-stencil renderbuffer when asked for one (falling back to
// separate depth and stencil), and, with anti-aliasing on ES 3, multisampled colour renderbuffers
// resolved into the textures when they are detached or read.
//
// Row order: every Stage3D target but a host's own view is drawn upside down (the programs'
// y-flip), so GL row 0 holds the top row of the image.
class FramebufferGL final : public Context3DRenderTarget {
public:
    FramebufferGL(Context3DGL& context, bool isBackBufferRole);
    ~FramebufferGL() override;

    [[nodiscard]] bool matchesConfiguration(const RenderTargetConfiguration& configuration) const override;
    [[nodiscard]] bool configure(const RenderTargetConfiguration& configuration, bool useHostView) override;
    void attachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) override;
    void detachColor0(TextureResourceBase* texture, uint32_t surfaceSelector) override;
    void attachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) override;
    void detachColor(TextureResourceBase* texture, uint32_t surfaceSelector, uint32_t slot) override;

    // Makes this the bound framebuffer; the first bind of a new depth-stencil target clears depth to
    // 0.0 and stencil to 0.
    [[nodiscard]] bool bind();
    // The frame is done: GL's default framebuffer is bound again.
    void present();
    // Copies the back buffer into 32-bit BGRA pixels, top row first, honouring the read rectangle
    // and destination offset (reset afterwards); `opaque` sets every copied alpha to 0xFF.
    [[nodiscard]] bool readPixels(uint8_t* destination, int32_t width, int32_t height, int32_t rowBytes, bool opaque);
    void setReadBackRect(int32_t x, int32_t y, int32_t width, int32_t height) { readRect_ = {x, y, width, height}; }
    void setReadBackOffset(int32_t x, int32_t y) { readOffset_ = {x, y}; }
    // The colour texture holding the frame (a multisampled target is resolved into it first), for a
    // host that draws the back buffer into its view; 0 before the target is made.
    [[nodiscard]] GLuint resolvedColorTexture();
    // The back buffer's framebuffer when a host may copy the frame from it as it is: 8-bit RGBA colour
    // and no samples to resolve; 0 otherwise (the frame is then drawn from resolvedColorTexture).
    [[nodiscard]] GLuint plainColourFramebuffer() const;
    // Deletes every GL object (only when GL calls may be issued) and forgets the allocation.
    void releaseAll(bool mayIssueGLCalls);

    // The size of the GL storage, which may exceed the size drawn (rounded as the host asks).
    [[nodiscard]] int32_t allocatedWidth() const { return allocated_.width; }
    [[nodiscard]] int32_t allocatedHeight() const { return allocated_.height; }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] bool hasDepthAndStencil() const { return depthStencil_; }
    [[nodiscard]] bool isBackBufferRole() const { return isBackBufferRole_; }
    [[nodiscard]] bool multisampled() const { return msaaOn_; }
    [[nodiscard]] uint32_t samples() const { return samples_; }
    [[nodiscard]] GLuint framebufferName() const { return framebuffer_; }

private:
    // The storage a configuration takes: rounded up to powers of two for a host that needs them,
    // and a back buffer the host does not draw into its view to multiples of 32.
    [[nodiscard]] RenderTargetConfiguration allocationFor(const RenderTargetConfiguration& configuration) const;
    [[nodiscard]] bool storageServes(const RenderTargetConfiguration& configuration) const;
    [[nodiscard]] bool create(const RenderTargetConfiguration& configuration);
    [[nodiscard]] bool createMultisampledColor(uint32_t wantedSamples);
    [[nodiscard]] bool createDepthStencil();
    [[nodiscard]] GLuint newColorRenderbuffer() const;
    void attachTexture(GLenum attachment, TextureResourceBase* texture, uint32_t face);
    // Copies a multisampled renderbuffer into a texture face (or into the given texture name).
    void resolveInto(GLuint renderbuffer, GLenum textureTarget, GLuint textureName);
    // Resolves a slot's samples into the face of the texture attached there.
    void resolveIntoAttached(uint32_t slot, const GLTextureRecord& record, uint32_t face);
    // Copies the whole target from a renderbuffer (`sourceTarget` GL_RENDERBUFFER) or a texture face
    // (its 2D or cube face target) into a texture face.
    void blitInto(GLenum sourceTarget, GLuint source, GLenum textureTarget, GLuint textureName);
    // Starts the samples of a multisampled target with the pixels of the texture face attached
    // (`faceTarget` of texture `name`).
    void copyFaceIntoSamples(GLenum faceTarget, GLuint name);
    void bindOwnFramebuffer();
    void attach(TextureResourceBase* texture, uint32_t face, uint32_t slot);
    void detach(TextureResourceBase* texture, uint32_t face, uint32_t slot);

    Context3DGL& context_;
    bool isBackBufferRole_;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint sampleCopyProgram_ = 0;
    std::array<GLuint, context3d::kRenderToTextureSlots> msaaColor_{};
    GLuint depthStencilRenderbuffer_ = 0;
    GLuint depthRenderbuffer_ = 0;
    GLuint stencilRenderbuffer_ = 0;
    bool msaaOn_ = false;
    uint32_t samples_ = 0;
    bool initialClearDone_ = false;
    bool drawBuffersDirty_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool depthStencil_ = false;
    RenderTargetConfiguration allocated_;
    bool hasAllocation_ = false;
    std::array<TextureResourceBase*, context3d::kRenderToTextureSlots> attached_{};
    std::array<uint32_t, context3d::kRenderToTextureSlots> attachedFace_{};
    std::array<GLenum, context3d::kRenderToTextureSlots> drawBuffers_{GL_COLOR_ATTACHMENT0, GL_NONE, GL_NONE, GL_NONE};
    std::array<int32_t, 4> readRect_{};
    std::array<int32_t, 2> readOffset_{};
};

}  // namespace lumio
