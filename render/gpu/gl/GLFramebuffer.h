#pragma once

#include "base/geom/SRECT.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GPUResource.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lumio {

class OpenGLDisplayContext;

// How one resolve step moves pixels towards the destination.
enum class ResolveStepKind : int32_t { Blit = 0, AppleResolve = 1, CopyToTexture = 2, QuadDraw = 3 };

struct ResolveStep {
    ResolveStepKind kind = ResolveStepKind::Blit;
    int32_t source = -1;         // framebuffer index; framebufferCount means the window's framebuffer
    int32_t destination = -1;
    int32_t sourceTexture = -1;  // colour texture index read by the step
};

// Up to three framebuffers with their colour textures and renderbuffers that together render one
// target at an anti-aliasing level (multisampled, or 2 x 2 supersampled), and the steps that
// resolve the rendered pixels into the destination: the display context's window, or a texture.
// Built on first bind and rebuilt when size, level, flags or target change; released on context
// loss and rebuilt on next use.
class GLFramebuffer final : public GPUResourceLink {
public:
    explicit GLFramebuffer(OpenGLDisplayContext& owner);
    ~GLFramebuffer() override;

    void setDisplayTargetSize(int32_t width, int32_t height);
    void setOffscreenSize(int32_t width, int32_t height);
    void attachTexture(GLuint texture, int32_t width, int32_t height, bool forceTextureAttachment);
    void setLevel(int32_t level);
    // A texture target that renders through the display target's anti-aliasing modes (which may
    // multisample where the device's texture targets may not), resolved into its texture.
    void setDisplayModes(bool displayModes);
    void setCpuRender(bool cpuRender);
    void setDepthStencil(bool depthStencil);
    void detachTexture();
    void requestCopyBack(const SRECT& rect);
    // Makes the set the drawing target (building it first when needed); false when it cannot be
    // completed. Without a viewport rectangle the viewport is the render size.
    [[nodiscard]] bool bind(const SRECT* viewportRect, bool setViewport);
    [[nodiscard]] bool bindTexture(int32_t unit, int32_t filter);
    // The platform's window storage, attached as the final colour buffer of a display target.
    [[nodiscard]] bool setWindowRenderbuffer(GLuint renderbuffer, bool force);
    void markForWindow(bool dirty);
    void setWindowSamples(int32_t samples);
    // Brings the rendered pixels of the rectangle (everything without one) into the destination.
    [[nodiscard]] bool resolve(const SRECT* rect);
    // Brings the rendered pixels of each region (framebuffer pixels, GL's rows) into the
    // destination. keepRendered: the render framebuffer's colour is read again (a later frame
    // redraws only part of it and resolves more than that part), so it is not discarded with the
    // depth and stencil after a display target's resolve.
    [[nodiscard]] bool resolve(std::span<const SRECT> regions, bool keepRendered);

    void release() override;
    void forget() override;
    [[nodiscard]] bool restore() override { return true; }

    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] int32_t renderWidth() const { return renderWidth_; }
    [[nodiscard]] int32_t renderHeight() const { return renderHeight_; }
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] int32_t builtLevel() const { return builtLevel_; }
    [[nodiscard]] bool builtCpuRender() const { return builtCpuRender_; }
    [[nodiscard]] int32_t builtWidth() const { return builtWidth_; }
    [[nodiscard]] int32_t builtHeight() const { return builtHeight_; }
    [[nodiscard]] const std::vector<ResolveStep>& steps() const { return steps_; }
    [[nodiscard]] int32_t framebufferCount() const { return framebufferCount_; }
    [[nodiscard]] GLuint renderFramebuffer() const { return framebuffers_[0]; }
    [[nodiscard]] bool dirty() const { return dirty_; }

private:
    enum RenderbufferSlot : size_t {
        kColour = 0, kWindow = 1, kDepth = 2, kStencil = 3, kPackedDepthStencil = 4, kCoverage = 5, kFinalColour = 6,
        kRenderbufferSlots = 7
    };
    static constexpr int32_t kColourWindow = -2;
    static constexpr int32_t kColourRenderbuffer = -1;

    [[nodiscard]] bool build();
    [[nodiscard]] bool buildChain(int32_t colourSamples, int32_t coverageSamples, int32_t factor, bool coverageFlag);
    void sizeTargets(int32_t factor);
    [[nodiscard]] bool allocateRenderbuffer(size_t slot, int32_t samples, int32_t coverage, bool allowLarger);
    [[nodiscard]] bool allocateTextures(bool allowLarger);
    [[nodiscard]] bool attachAll(bool wantDepthStencil, bool wantCoverage);
    [[nodiscard]] GLuint framebufferName(int32_t index) const;
    void bindStep(const ResolveStep& step, GLenum& sourceBinding);
    void discardAfterStep(GLenum binding, bool keepColour);
    [[nodiscard]] bool drawDownsample(const SRECT& region, const ResolveStep& step);
    [[nodiscard]] bool ensureDownsampleProgram();
    void releaseDownsampleProgram(bool mayIssueGLCalls);
    // Drops every GL object, deleting them only when GL calls may be issued.
    void dropObjects(bool mayIssueGLCalls);
    void copyTargetRegion(const SRECT& region);

    OpenGLDisplayContext& owner_;
    bool dirty_ = true;
    bool displayTarget_ = false;
    bool displayModes_ = false;
    bool forceTextureAttachment_ = false;
    GLuint targetTexture_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t resolvedWidth_ = 0;
    int32_t resolvedHeight_ = 0;
    int32_t renderWidth_ = 0;
    int32_t renderHeight_ = 0;
    int32_t builtWidth_ = 0;
    int32_t builtHeight_ = 0;
    float scale_ = 1.0f;
    int32_t wantedLevel_ = 0;
    int32_t builtLevel_ = -1;
    bool cpuRender_ = false;
    bool builtCpuRender_ = false;
    bool depthStencil_ = false;
    bool builtDepthStencil_ = false;
    bool copyBackPending_ = false;
    SRECT copyBackRect_;
    int32_t framebufferCount_ = 0;
    int32_t textureCount_ = 0;
    std::array<int32_t, 3> colourOf_{-1, -1, -1};
    std::array<GLuint, 3> framebuffers_{};
    std::array<GLuint, 3> colourTextures_{};
    std::array<std::array<int32_t, 2>, 3> textureSizes_{};
    std::array<GLuint, kRenderbufferSlots> renderbuffers_{};
    std::array<std::array<int32_t, 2>, kRenderbufferSlots> renderbufferSizes_{};
    std::array<int32_t, kRenderbufferSlots> renderbufferSamples_{};
    std::vector<ResolveStep> steps_;
    bool windowRenderbufferPending_ = false;
    GLint textureFilter_ = GL_NEAREST;
    GLuint downsampleProgram_ = 0;
    GLuint downsampleVertex_ = 0;
    GLuint downsampleFragment_ = 0;
    GLint downsamplePosition_ = -1;
    GLint downsampleTexCoord_ = -1;
    bool rebuildingForWindow_ = false;
};

}  // namespace lumio
