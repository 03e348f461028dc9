#pragma once

#include "render/gpu/gl/GLLayerHost.h"
#include "render/gpu/gl/GLPlatformContext.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumio {

// The surface configurations of the layer: four groups of six (RGBA8 with depth and stencil,
// RGB565 with depth and stencil, RGBA8 alone, RGB565 alone), each running the (anti-aliasing level,
// retained) pairs (2,0), (1,0), (0,0), (2,1), (1,1), (0,1); then eight level-4 records.
inline constexpr size_t kLayerConfigCount = 32;
[[nodiscard]] const std::array<SurfaceConfig, kLayerConfigCount>& layerConfigurations();

// The platform context of a host view: the view's layer is a colour renderbuffer (RGBA8 or RGB565,
// as the chosen configuration says) behind a framebuffer of its own; present hands the frame to the
// host, which copies it on the GPU where it can, else reads it back. A configuration without retained
// backing leaves the layer poisoned after present, so a frame that draws only part of it shows the
// fault. Optional multisampling renders into a multisampled renderbuffer resolved at present.
class LayerGPUContext final : public GLPlatformContext {
public:
    // The colour a non-retained layer holds after present (opaque magenta).
    static constexpr uint32_t kPoisonRgba = 0xffff00ff;

    explicit LayerGPUContext(GLLayerHost& host) : host_(host) {}
    ~LayerGPUContext() override;

    [[nodiscard]] std::span<const SurfaceConfig> configurations(int32_t kind) override;
    [[nodiscard]] bool setDrawableProperties(int32_t kind, int32_t index) override;
    [[nodiscard]] bool updateStorage() override;
    void releaseStorage() override;
    [[nodiscard]] bool makeCurrent() override { return host_.makeCurrent(); }
    [[nodiscard]] std::unique_ptr<UploadWorkerContext> createWorkerContext() override {
        return host_.createWorkerContext();
    }
    [[nodiscard]] bool wantsOffscreenTarget() const override { return true; }
    [[nodiscard]] bool bindTarget(GLFramebuffer& framebuffer) override;
    void requestSamples(int32_t samples) override;
    [[nodiscard]] bool present(uint32_t flags) override;
    // The host copies the frame on the GPU, when it can and no change of samples waits for a present.
    [[nodiscard]] bool presentFramebuffer(GLuint framebuffer, int32_t width, int32_t height) override;
    [[nodiscard]] bool storageSize(int32_t& width, int32_t& height) override;
    [[nodiscard]] bool retainedBacking() const override { return retained_; }
    [[nodiscard]] GLuint windowFramebuffer() const override { return layerFramebuffer_; }

    [[nodiscard]] int32_t samples() const { return samples_; }
    [[nodiscard]] GLenum storageFormat() const { return storageFormat_; }
    [[nodiscard]] int32_t configForKind(int32_t kind) const { return configForKind_.at(static_cast<size_t>(kind)); }
    [[nodiscard]] bool discardAfterResolve() const { return discardAfterResolve_; }
    [[nodiscard]] uint64_t presentedFrames() const { return presentedFrames_; }

protected:
    [[nodiscard]] bool describeSurface(SurfaceDescription& description) override {
        return host_.describeSurface(description);
    }
    bool teardownAfterFailedInitialize() override { return false; }
    [[nodiscard]] bool attachToView() override;
    void detectQuirks() override;
    [[nodiscard]] void* glProcAddress(const char* name) override;

private:
    [[nodiscard]] bool allocateMultisampleStorage();
    void resolveMultisample();
    // Hands the layer's frame to the host: on the GPU where the host takes it so, else read back.
    void readBackAndShow();
    void poisonLayer();
    void attachToTarget(bool force);

    GLLayerHost& host_;
    std::array<int32_t, 3> configForKind_{-1, -1, -1};
    bool storageDirty_ = false;
    GLuint colourRenderbuffer_ = 0;
    GLuint layerFramebuffer_ = 0;
    GLenum storageFormat_ = GL_RGBA8;
    bool retained_ = false;
    int32_t storageWidth_ = 0;
    int32_t storageHeight_ = 0;
    GLFramebuffer* target_ = nullptr;
    int32_t samples_ = 0;
    int32_t requestedSamples_ = 0;
    bool samplesChangePending_ = false;
    GLuint msaaFramebuffer_ = 0;
    GLuint resolveFramebuffer_ = 0;
    GLuint msaaColourRenderbuffer_ = 0;
    GLuint msaaDepthStencilRenderbuffer_ = 0;
    bool storageReallocated_ = false;
    bool discardAfterResolve_ = false;
    uint64_t presentedFrames_ = 0;
    std::vector<uint8_t> readBack_;
};

}  // namespace lumio
