#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/stage3d/TextureResources.h"
#include "render/stage3d/gles/Context3DGLEnums.h"

#include <array>
#include <cstdint>

namespace lumio {

class Context3DGL;

// The GL side every Stage3D texture kind shares: the texture name the samplers bind, the formats
// chosen at creation and the sampler settings last applied to it.
class GLTextureRecord {
public:
    virtual ~GLTextureRecord() = default;
    // A face is attached to or detached from a render target; false refuses it.
    [[nodiscard]] virtual bool prepareRenderTarget(uint32_t face) = 0;
    [[nodiscard]] virtual bool finishRenderTarget(uint32_t face) = 0;

    [[nodiscard]] GLenum target() const { return target_; }
    [[nodiscard]] GLuint name() const { return name_; }
    // The texture samplers bind: the texture itself, or one holding its chain from a later level on.
    [[nodiscard]] GLuint sampledName() const { return sampledName_ != 0 ? sampledName_ : name_; }
    // A block texture whose alpha is a second texture of the same blocks (read from its green), bound
    // on the unit after the colour's: 0 for one-texture layouts.
    [[nodiscard]] GLuint sampledAlphaName() const { return sampledAlphaName_ != 0 ? sampledAlphaName_ : alphaName_; }
    // What a sampler reading alpha apart binds on the unit after the colour's: the alpha texture, or the
    // texture itself where its alpha stays with its colour (a valid texture, though its green then
    // stands for the alpha).
    [[nodiscard]] GLuint alphaUnitName() const {
        const GLuint alpha = sampledAlphaName();
        return alpha != 0 ? alpha : sampledName();
    }
    [[nodiscard]] const GLTextureFormat& glFormat() const { return glFormat_; }
    // The settings the next draw must apply: none remembered after every storage change.
    bool samplerKnown = false;
    SamplerWord samplerWord{0};

protected:
    explicit GLTextureRecord(GLenum target) : target_(target) {}
    // Deletes the texture and its alpha texture (only when GL calls may be issued) and forgets them in
    // the shadow.
    void releaseName(Context3DGL* context, bool mayIssueGLCalls);

    GLenum target_;
    GLuint name_ = 0;
    GLuint sampledName_ = 0;
    GLuint alphaName_ = 0;
    GLuint sampledAlphaName_ = 0;
    GLTextureFormat glFormat_;
};

// The record of a texture made by Context3DGL; none for another kind.
[[nodiscard]] GLTextureRecord* glTextureRecordOf(TextureResourceBase* texture);

// The compressed GL internal format of a block format (6, 8, 12, 13) for the payload kind; 0 when
// the kind names none.
[[nodiscard]] GLenum glCompressedFormatOf(uint32_t format, uint32_t compressedKind);
// The bytes of one level of a block format (of its colour half in a two-texture layout).
[[nodiscard]] uint32_t glCompressedLevelBytes(GLenum internalFormat, uint32_t width, uint32_t height);
// Whether the payload kind keeps alpha in a texture of its own: ETC1 colour blocks, then ETC1 blocks
// whose green is the alpha.
[[nodiscard]] constexpr bool compressedKindSplitsAlpha(uint32_t compressedKind) { return (compressedKind & 0x20) != 0; }

class TextureGL final : public TextureResource, public GLTextureRecord {
public:
    TextureGL(Context3DGL* owner, uint32_t width, uint32_t height, uint32_t format, bool optimizeForRenderToTexture,
              uint32_t streamingLevels);
    ~TextureGL() override;
    void orphan() override;
    [[nodiscard]] bool uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) override;
    [[nodiscard]] bool prepareWorkerUpload() override;
    [[nodiscard]] bool uploadOnWorker(const TextureUploadSource& source) override;
    [[nodiscard]] bool ensureCreated(bool forRenderTarget, bool alreadyGuarded) override;
    [[nodiscard]] bool gpuStorageExists() const override { return name_ != 0; }
    [[nodiscard]] bool prepareRenderTarget(uint32_t) override { return isValid(); }
    [[nodiscard]] bool finishRenderTarget(uint32_t) override { return isValid(); }

private:
    // Writes the current level's pixels, bound on unit 0 (with the context's shadow kept, or on a worker).
    [[nodiscard]] bool writeCurrentLevel(const TextureUploadSource& source, Context3DGL* shadowed);
    [[nodiscard]] bool createStorage();
    void release();
    // ES 2 sets no base level: a streaming texture keeps, for each level k after the first, a texture
    // holding the chain from level k on, and the samplers bind the one of its streaming base.
    [[nodiscard]] bool keepsBaseLevelTextures() const;
    void selectSampledTexture(Context3DGL& context);
    void deleteBaseLevelTextures(Context3DGL* context, bool mayIssueGLCalls);

    std::array<GLuint, 16> baseLevelNames_{};
    std::array<GLuint, 16> baseLevelAlphaNames_{};
};

class CubeTextureGL final : public CubeTextureResource, public GLTextureRecord {
public:
    CubeTextureGL(Context3DGL* owner, uint32_t size, uint32_t format, bool optimizeForRenderToTexture,
                  uint32_t streamingLevels);
    ~CubeTextureGL() override;
    void orphan() override;
    [[nodiscard]] bool uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) override;
    [[nodiscard]] bool ensureCreated(bool forRenderTarget, bool alreadyGuarded) override;
    [[nodiscard]] bool gpuStorageExists() const override { return name_ != 0; }
    [[nodiscard]] bool prepareRenderTarget(uint32_t) override { return isValid(); }
    [[nodiscard]] bool finishRenderTarget(uint32_t) override { return isValid(); }
    // How many times the size was halved to fit the device.
    [[nodiscard]] uint32_t levelsDropped() const { return levelsDropped_; }

private:
    [[nodiscard]] bool createStorage();
    void release();

    uint32_t levelsDropped_ = 0;
};

class RectangleTextureGL final : public RectangleTextureResource, public GLTextureRecord {
public:
    RectangleTextureGL(Context3DGL* owner, uint32_t width, uint32_t height, uint32_t format,
                       bool optimizeForRenderToTexture);
    ~RectangleTextureGL() override;
    void orphan() override;
    [[nodiscard]] bool uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) override;
    [[nodiscard]] bool prepareWorkerUpload() override;
    [[nodiscard]] bool uploadOnWorker(const TextureUploadSource& source) override;
    [[nodiscard]] bool ensureCreated(bool forRenderTarget, bool alreadyGuarded) override;
    [[nodiscard]] bool prepareRenderTarget(uint32_t) override { return true; }
    [[nodiscard]] bool finishRenderTarget(uint32_t) override { return true; }

private:
    [[nodiscard]] bool writePixels(const TextureUploadSource& source, Context3DGL* shadowed);
    void release();
};

// A video texture: the frame a source stored is written into one bgra GL texture at the draw that
// samples it. It never becomes a render target, and is valid once it has a frame to show.
class VideoTextureGL final : public VideoTextureResource, public GLTextureRecord {
public:
    explicit VideoTextureGL(Context3DGL* owner);
    ~VideoTextureGL() override;
    void orphan() override;
    [[nodiscard]] bool isValid() const override { return formatValid() && (frameShown_ || framePending()); }
    [[nodiscard]] bool uploadFromMemory(const TextureUploadSource&, bool) override { return false; }
    [[nodiscard]] bool ensureCreated(bool forRenderTarget, bool alreadyGuarded) override;
    [[nodiscard]] bool gpuStorageExists() const override { return name_ != 0; }
    [[nodiscard]] bool latchFrame(bool& stateChanged) override;
    [[nodiscard]] bool prepareRenderTarget(uint32_t) override { return false; }
    [[nodiscard]] bool finishRenderTarget(uint32_t) override { return false; }
    // Whether a sampler binds it: a frame reached the GL texture and the source did not leave it.
    [[nodiscard]] bool showsFrame() const { return frameShown_ && frameDirty; }

private:
    void release();

    bool frameShown_ = false;
    // The size of the texture's level, valid while frameShown_.
    uint32_t levelWidth_ = 0;
    uint32_t levelHeight_ = 0;
};

}  // namespace lumio
