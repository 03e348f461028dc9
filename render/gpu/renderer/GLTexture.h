#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "platform/gl/GLDispatch.h"

#include <cstdint>

namespace lumio {

class GLRenderInterface;

// A plain GL texture of the display renderer (gradient ramps, atlas pages, bitmaps): storage in the
// form the renderer's format table gives a pixel format, uploads converted on the CPU when the
// source rows differ from the storage (or must be scaled to a clamped size), and a filter cached so
// that rebinding repeats no parameter call. Textures made by the renderer's createTexture are
// registered with it: they drop their storage with the renderer's resources, and forget the
// renderer when it goes first (everything then answers false).
class GLTexture final : public GPUTexture, public GPURendererResource {
public:
    explicit GLTexture(GLRenderInterface& renderer) : renderer_(&renderer) {}
    ~GLTexture() override;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;

    [[nodiscard]] bool isValid() const override { return name_ != 0 && !lost_; }
    // GL storage of width x height in the storage form of the format (the size clamped to the
    // device's limit); false for a bad size or format, or when GL gives no name.
    bool allocate(int32_t width, int32_t height, int32_t formatIndex) override;
    // Uploads a rectangle of pixels in a source format (a palette for palette formats); false on a
    // GL error.
    bool upload(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* pixels, int32_t rowBytes,
                int32_t sourceFormat, const uint32_t* palette) override;
    // The colour is stored as an upload of it in the texture's format would store it.
    bool fill(const SRECT& rect, uint32_t argb) override;
    bool copyFrom(GPUTextureSource& source, const SRECT& dest, const SRECT& sourceRect) override;
    // Forgets the name (deleting the GL texture unless keep), back to no storage.
    void release(bool keep);
    // The context went away: a player that keeps its GPU resources keeps the name, which answers
    // not valid until allocated again; otherwise the storage is released.
    void contextLost();
    // The context is about to go: the storage is released, and while the player keeps its GPU
    // resources the next allocation is hinted to the driver (hintFlag).
    void prepareForLoss() override;
    [[nodiscard]] bool hintFlag() const { return hintFlag_; }
    // The renderer releases its resources: the context is lost for the texture (with a null
    // renderer, the renderer goes away: the storage and the renderer are forgotten). A context
    // that cannot be made current keeps nothing: the name is forgotten, whatever the player keeps.
    void dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) override;

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;

    [[nodiscard]] GLuint name() const { return name_; }
    [[nodiscard]] int32_t allocatedWidth() const { return allocWidth_; }
    [[nodiscard]] int32_t allocatedHeight() const { return allocHeight_; }
    [[nodiscard]] int32_t formatIndex() const { return formatIndex_; }
    [[nodiscard]] bool convertedLastUpload() const { return convertedLastUpload_; }

private:
    // A rectangle of texel rows in the drawing coordinates of a target over the texture.
    [[nodiscard]] SRECT texelRowsInTarget(const SRECT& rect) const;

    GLRenderInterface* renderer_;
    GLuint name_ = 0;
    bool lost_ = false;
    bool hintFlag_ = false;
    int32_t formatIndex_ = 16;
    int32_t allocWidth_ = 0;
    int32_t allocHeight_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    GLint filter_ = GL_NEAREST;
    bool convertedLastUpload_ = false;
};

}  // namespace lumio
