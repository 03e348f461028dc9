#pragma once

#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/gles/Context3DGLShadow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace lumio {

class FramebufferGL;
class GLBufferStorage;
class GLTextureRecord;
class Stage3DHost;

// What the capability probe learnt of the device: its strings, limits, block formats and the
// behaviour switches of particular GPUs.
struct Context3DGLDevice {
    std::string vendor;
    std::string renderer;
    int32_t apiMajor = 2;
    int32_t maxVertexAttributes = 16;
    int32_t maxTextureUnits = 8;  // fragment texture image units
    int32_t maxBackBufferSize = 2048;
    int32_t maxCubeTextureSize = 1024;
    uint32_t compressedFormats = 0;
    // bgra textures keep the BGRA bytes they are given (no swap on upload).
    bool bgraTextures = false;
    bool useBufferObjects = true;
    bool rebindAttributesAfterProgramChange = false;
    bool shadowSmallBuffers = false;
    bool forceCubeMipNearest = false;
    bool flushCubeFaceOnDetach = false;
};

// The OpenGL ES back end of a Stage3D context: the core's state becomes GL calls on the host's GL
// context, inside a guard, through a shadow of the GL state so that unchanged state costs nothing.
// The back buffer and the render-to-texture targets are framebuffer objects of the context.
//
// Sampler units: sampler i uses unit i in both stages, plus one for every sampler below it that the
// program reads as compressed alpha on a device keeping that alpha apart (glslSamplerUnit: such a
// sampler takes two units, colour then alpha). A vertex sampler reads the
// texture that setTextureAt bound to the fragment sampler of the same number, so the two share the
// unit; where both programs declare the sampler, the fragment program's settings apply.
class Context3DGL : public Context3DCore {
public:
    // An automatic profile is the richest the device serves among those of `profileMask` (one bit per
    // profile; 0 accepts any).
    Context3DGL(Stage3DHost& host, int32_t profile, uint32_t lmvVersionCeiling, uint32_t profileMask = 0);
    ~Context3DGL() override;

    [[nodiscard]] bool initialize() override;
    bool presentBackBuffer() override;
    void setReadBackRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setReadBackOffset(int32_t x, int32_t y) override;
    [[nodiscard]] bool execute() override;
    [[nodiscard]] TextureResource* createTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                        bool optimizeForRenderToTexture, uint32_t streamingLevels) override;
    [[nodiscard]] CubeTextureResource* createCubeTextureBackend(uint32_t size, uint32_t format, bool optimizeForRenderToTexture,
                                                                uint32_t streamingLevels) override;
    [[nodiscard]] RectangleTextureResource* createRectangleTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                                          bool optimizeForRenderToTexture) override;
    [[nodiscard]] VideoTextureResource* createVideoTextureBackend() override;
    [[nodiscard]] ProgramResource* createProgramBackend() override;
    [[nodiscard]] IndexBufferResource* createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) override;
    [[nodiscard]] VertexBufferResource* createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex,
                                                                  BufferUsage usage, uint32_t instancesPerElement) override;
    [[nodiscard]] bool hostOperation(int32_t stage) override;
    [[nodiscard]] bool readBackToBitmap(BitmapSurface& surface) override;
    [[nodiscard]] int32_t backendKind() const override { return 2; }
    void appendDriverInfo(std::string& text) const override;
    [[nodiscard]] bool isContextLost() const override;
    [[nodiscard]] std::unique_ptr<UploadWorkerContext> createUploadWorkerContext() override;
    [[nodiscard]] int32_t maxBackBufferSize() const override { return device_.maxBackBufferSize; }
    [[nodiscard]] uint32_t compressedFormats() const override { return device_.compressedFormats; }
    [[nodiscard]] std::unique_ptr<Context3DRenderTarget> createRenderTarget(bool isBackBufferRole) override;

    [[nodiscard]] Stage3DHost& host() const { return host_; }
    [[nodiscard]] const Context3DGLDevice& device() const { return device_; }
    [[nodiscard]] Context3DGLShadow& shadow() { return shadow_; }
    [[nodiscard]] FramebufferGL& backBuffer() const;
    // A number no other buffer or program of this context has, for the shadow.
    [[nodiscard]] int64_t nextIdentity() { return ++lastIdentity_; }
    // Whether GL objects may be deleted now: inside a guard of this context that succeeded.
    [[nodiscard]] bool glCallsAllowed() const { return guardDepth_ > 0; }
    // Forgets texture unit 0 (uploads and mip generation bind there).
    void forgetUnitZero() { shadow_.unitTextures[0] = 0; }
    // GL state changed behind the shadow (a target's own drawing): nothing of it is trusted, and the
    // command under way sends everything as after another user of the context.
    void noteStateDisturbed() {
        shadow_.reset();
        stateDisturbed_ = true;
    }

private:
    // Counts the context's own successful guards, so that render targets deleted inside one free
    // their GL objects.
    class GuardedScope;

    [[nodiscard]] bool executeClear(Context3DState& state, FramebufferGL& target);
    [[nodiscard]] bool executeDraw(Context3DState& state, FramebufferGL& target, bool stateChanged);
    void applyViewport(const FramebufferGL& target);
    void applyBlend(const Context3DState& state);
    void applyCulling(const Context3DState& state, bool yFlip);
    void applyDepth(const Context3DState& state, bool hasDepth);
    void applyStencil(const Context3DState& state, bool yFlip);
    void applyColorMask(uint32_t mask);
    void applyTextures(const Context3DState& state);
    // The fragment samplers the program reads as plain rgba that have a block texture bound whose
    // alpha is a second texture (one bit each): the draw reads their alpha apart.
    [[nodiscard]] uint32_t splitReadsOf(const Context3DState& state) const;
    void bindSamplerUnit(uint32_t unit, GLenum target, GLuint name);
    [[nodiscard]] bool applyAttributes(const Context3DState& state, bool stateChanged, bool programChanged);
    void applyConstants(const Context3DState& state, bool yFlip);
    void applyScissor(const Context3DState& state, const FramebufferGL& target, bool yFlip);
    [[nodiscard]] bool profileFitsDevice(int32_t profile, bool es2TestsPass, int32_t maxTextureSize,
                                         int32_t maxFragmentUniforms) const;

    // The texture and stream bindings the last full draw sent. A draw of the same state generation
    // sends them again only when a bound texture or buffer changed since: an upload forgets the unit
    // or the sampler settings, a new storage or CPU writes change the buffer's identity or leave
    // bytes pending. A draw that binds a video texture (as the core found when validating it) never
    // takes the shortcut: its frames change between draws.
    struct DrawBindings {
        uint64_t stateGeneration = 0;  // 0: none to trust
        uint32_t textureCount = 0;
        std::array<const GLTextureRecord*, context3d::kSamplerCount> textures{};
        std::array<uint32_t, context3d::kSamplerCount> units{};
        std::array<bool, context3d::kSamplerCount> alphaUnits{};  // whether the unit after it holds its alpha
        uint32_t streamCount = 0;
        std::array<const GLBufferStorage*, context3d::kStreamCount> streams{};
        std::array<int64_t, context3d::kStreamCount> streamIdentities{};
    };
    [[nodiscard]] bool drawBindingsHold() const;

    Stage3DHost& host_;
    uint32_t profileMask_;
    Context3DGLDevice device_;
    Context3DGLShadow shadow_;
    DrawBindings drawBindings_;
    int64_t lastIdentity_ = 0;
    int32_t guardDepth_ = 0;
    bool stateDisturbed_ = false;
};

}  // namespace lumio
