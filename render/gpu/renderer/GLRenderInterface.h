#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/GPUPlayerState.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/gl/DisplayGPULock.h"
#include "render/gpu/gl/GPUResource.h"
#include "render/gpu/renderer/GLBackdropCopy.h"
#include "render/gpu/renderer/GLBlendState.h"
#include "render/gpu/renderer/GLGradientRampCache.h"
#include "render/gpu/renderer/GLPictureAtlas.h"
#include "render/gpu/renderer/GLPixelFormats.h"
#include "render/gpu/renderer/GLQuadBatch.h"
#include "render/gpu/renderer/GLSolidBatch.h"
#include "render/gpu/renderer/GLSolidEdgeRamp.h"
#include "render/gpu/renderer/ProgramCache.h"
#include "render/gpu/renderer/ProgramSnippets.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumio {

class GLShaderProgram;
class GLTexture;
class GLTextureTarget;
class GlyphAtlas;
class GlyphImageOwner;
class GPUFilterEffect;
class GPUBitmapParams;
class GPUFilterPasses;
class NativeBitmapFilter;
class OpenGLDisplayContext;
struct GLCapabilities;

// The draw state of one render target on the renderer's stack: its clips, deferred clears, depth
// layer and stencil levels. Mask levels are counted in the stencil value: a pixel inside the
// innermost of maskDepth open levels holds maskDepth, every other pixel less.
struct GLTargetState {
    static constexpr uint32_t kColourBit = 0x4000;
    static constexpr uint32_t kDepthBit = 0x100;
    static constexpr uint32_t kStencilBit = 0x400;
    static constexpr uint32_t kAllBuffers = kColourBit | kDepthBit | kStencilBit;

    GPURenderTarget* target = nullptr;
    bool hasDepth = false;
    std::vector<SRECT> clipRects;    // in target pixels; the top is the current clip
    std::vector<uint8_t> clipKinds;  // 0 scissor, 1 stencil mask
    uint32_t dirty = kAllBuffers;
    uint32_t enabledClears = 0;
    uint32_t pendingClears = 0;
    uint32_t clearColour = 0;
    bool depthClearSkip = false;
    uint32_t stencilClearMask = 0;
    SRECT colourClearRect;
    SRECT depthClearRect;
    SRECT stencilClearRect;
    float screenDepth = 0.999f;
    float depthStep = 0.001f;
    int32_t maskDepth = 0;
    // The levels the target's stencil holds (read from its bound framebuffer).
    int32_t stencilLevels = 0;
    // What draws do to the stencil: test against maskDepth, raise the pixels of the level below
    // it to maskDepth (a mask's content), or lower the pixels at maskDepth by one (a level closing).
    enum class StencilPass : uint8_t { Test, Raise, Lower };
    StencilPass stencilPass = StencilPass::Test;
    std::unique_ptr<DisplayGPULock::Scope> lock;
    // The target holds one sample a pixel on a device that anti-aliases edges in the shaders
    // (GLCapabilities::shadedEdgeCoverage): solid triangles ramp their coverage over their outline.
    bool shadesEdges = false;
};

// The OpenGL ES implementation of the GPU render interface: one per GL display context. It owns the
// programs, gradient ramps, buffers and pooled layer targets, and the stack of render targets with
// their draw state. On context loss the display context calls prepareForLoss while the context can
// still be made current (the GPU objects are given back cleanly), and releaseAll only when it cannot
// (every name is forgotten without a GL call); everything is rebuilt on demand afterwards.
class GLRenderInterface final : public IGPURenderInterface, private GPUResourceLink {
public:
    explicit GLRenderInterface(OpenGLDisplayContext& device);
    ~GLRenderInterface() override;
    GLRenderInterface(const GLRenderInterface&) = delete;
    GLRenderInterface& operator=(const GLRenderInterface&) = delete;

    // Lifecycle and targets.
    void makeCurrent() override;
    void initialise() override;
    void setUpsideDown(bool upsideDown) override { upsideDown_ = upsideDown; }
    [[nodiscard]] bool isUpsideDown() const override { return upsideDown_; }
    bool beginTarget(GPURenderTarget& target, const SRECT& rect, bool keep) override;
    bool beginTargetClear(GPURenderTarget& target, const SRECT* rects, int32_t count, uint32_t argb) override;
    void resetState() override;
    void flushPendingDraws() override { flushClears(); }
    void endTarget() override;
    void requestColourClear(const SRECT* rect, uint32_t argb) override;
    void setRenderScale(int32_t scale) override;
    [[nodiscard]] int32_t renderScale() const override { return renderScale_; }
    bool beginLayer(const SRECT* clip) override;
    void endLayer(uint8_t blend, const ColorTransform& transform) override;
    void pushClipRect(const SRECT& rect) override;
    void popClip() override;

    // Fills and draws.
    bool drawTexture(GPUTextureSource& source, const SRECT& dest, const SRECT& sourceRect,
                     const GPURenderRecord* record, uint8_t blend) override;
    bool setupFill(const GPURenderRecord& record, const GPUScale9Record* scale9, int32_t geometryKind,
                   GPURenderParams& fill, const GPULineParams* line, uint8_t blend, const MATRIX* mapping) override;
    void setCurrentBlend(const BlendStack* stack, uint8_t mode) override;
    bool drawUnitQuad() override;
    bool drawTriangles(const float* positions, const float* normals, const uint16_t* indices,
                       int32_t indexCount) override;
    bool drawBuffers(GPUBuffer& positions, GPUBuffer* normals, GPUBuffer* ids, GPUBuffer& indices) override;
    bool drawQuad(float x0, float y0, float x1, float y1) override;
    bool drawLineList(const float* positions, const uint16_t* indices, int32_t indexCount) override;
    bool drawUvtTriangles(const float* vertices, int32_t vertexCount, const uint16_t* indices, int32_t indexCount,
                          int32_t culling) override;
    bool fillRect(const SRECT& rect, uint32_t argb) override;
    bool drawRectOutline(bool hairline, float x0, float y0, float x1, float y1) override;
    bool drawLine(float x0, float y0, float x1, float y1, bool hairline) override;
    bool drawTextureAtMatrix(GPUTextureSource& source, const GPURenderRecord& record, float scale,
                             bool upsideDown) override;
    // A quad of a picture's copy in a shared atlas page samples the page. A plain bitmap fill's quad
    // sampled by the fill's matrix (no mipmaps, repeat, projection or
    // video planes), drawn with no blend or the normal one, is gathered with the quads before and
    // after it that share its texture, filter, program, colour transform and depth, and drawn with
    // them by one call when anything else is asked of the renderer. Other quads draw as setupFill and
    // drawQuad do.
    bool drawTexturedQuad(const GPURenderRecord& record, GPUBitmapParams& fill, float x0, float y0, float x1,
                          float y1) override;
    // Solid triangles with no blend or the normal one, outside masks and depth layers, are carried
    // into world units and gathered with the solid triangles before and after them at the same
    // depth and blend, and drawn with them by one call when anything else is asked of the renderer.
    // On a target that shades edges, triangles with an outline ramp their coverage over it, a device
    // pixel wide and centred on the edge, by vertices of their own in the batch.
    bool drawSolidTriangles(const GPURenderRecord& record, const GPURenderParams& fill,
                            const GPUSolidTriangles& triangles) override;
    [[nodiscard]] bool drewUnshadedEdges() const override { return unshadedEdgesDrawn_; }
    bool drawTexturedPolygon(GPUTextureSource& source, const GPURenderRecord& record, int32_t count,
                             const int32_t* points, const std::array<float, 16>& textureMatrix,
                             bool smooth = true) override;
    // Batched texture copies: every quad is the rectangle moved by its offset; the vertices follow
    // through drawPositions4 (offset x, offset y, corner u, corner v).
    bool drawTextureBatch(GPUTextureSource& source, const SRECT& rect, const GPURenderRecord* record, uint8_t blend);
    bool drawPositions4(const float* vertices, int32_t vertexCount);
    // Alpha-mask text: vertex colours (bytes blue, green, red, alpha) masked by the source's alpha.
    bool beginAlphaMaskDraw(const MATRIX& matrix, GPUTextureSource& source);
    bool drawIndexedTriangles(const float* positions, const float* texCoords, const uint32_t* colours,
                              int32_t vertexCount, const uint16_t* indices, int32_t indexCount);
    void setColorTransformUniforms(const ColorTransform& transform, bool alphaOnly);
    void setScale9Uniforms(const GPUScale9Record& scale9, const MATRIX* mapping);

    // Text and filters.
    // The glyph atlas, made on first use over the glyph cache that owns the images.
    GlyphAtlas& glyphAtlas(GlyphImageOwner& images);
    // End of a rendered frame for the glyph atlas (nothing before it exists).
    void endGlyphFrame() override;
    [[nodiscard]] GPUGlyphQuads* glyphQuads(GlyphImageOwner& images) override;
    // The GPU effect of a bitmap filter, drawing through the renderer's shared passes; null for the
    // shader filter and for filters the passes cannot draw (they stay with the CPU filters).
    [[nodiscard]] std::unique_ptr<GPUFilterEffect> createFilterEffect(const NativeBitmapFilter& filter);
    GPUFilterPasses& filterPasses();
    // Draws the sourceRect region of source (an object's image, stored bottom row first) through
    // each effect in turn at the scale from filter units to pixels, and the last output into the
    // current target with the record's colour transform and the blend mode. (x, y) is where the
    // region's corner lies in the target's drawing coordinates (its top-left corner when drawing
    // upside down, else its bottom-left); the output moves from there by the effects' offsets.
    // False when no target is current or an effect drew nothing.
    bool applyFilters(const std::vector<GPUFilterEffect*>& effects, GPUTextureSource& source, const SRECT& sourceRect,
                      float scaleX, float scaleY, int32_t x, int32_t y, const GPURenderRecord* record, uint8_t blend);
    // A surface filtered through the effects of the filters into a target of the destination's
    // size, and read back into the destination.
    bool filterSurface(const std::vector<const BitmapFilter*>& filters, BitmapSurface& source, const SRECT& sourceRect,
                       BitmapSurface& destination, const SRECT& destinationRect, int32_t reachX, int32_t reachY) override;
    bool filterPicture(const std::vector<const BitmapFilter*>& filters, GPUTextureSource& source, const SRECT& sourceRect,
                       GPUPictureTexture& destination, int32_t reachX, int32_t reachY,
                       const ColorTransform& transform) override;

    // Resources.
    [[nodiscard]] std::unique_ptr<GPUBuffer> createBuffer(GPUBuffer::Kind kind) override;
    [[nodiscard]] std::unique_ptr<GPUTexture> createTexture() override;
    [[nodiscard]] std::unique_ptr<GPUPictureTexture> createPictureTexture() override;
    bool drawIntoPicture(GPUPictureTexture& picture, uint32_t argb, const std::function<void()>& draw) override;
    [[nodiscard]] std::unique_ptr<GPUTextureSource> copyIntoAtlas(GPUPictureTexture& picture,
                                                                  std::unique_ptr<GPUTextureSource> previous) override;
    void registerResource(GPURendererResource& resource) override;
    void unregisterResource(GPURendererResource& resource) override;
    [[nodiscard]] bool isResourceRegistered(const GPURendererResource& resource) const override;
    // Draws into a texture of width x height through a target kept for it, the texture attached:
    // draw runs with the target current, its drawing coordinates as for any target.
    // A picture is drawn anti-aliased as the frame is (multisampled through the display target's
    // modes where the device's texture targets cannot be).
    bool drawIntoTexture(GLuint texture, int32_t width, int32_t height, const std::function<void()>& draw,
                         bool picture = false);
    // For a texture fill: a colour clear of the rectangle (target drawing coordinates).
    void clearRect(const SRECT& rect, uint32_t argb);
    [[nodiscard]] bool formatNeedsSwap(int32_t formatIndex) const override;
    void clampTextureSize(int32_t& width, int32_t& height) const override;
    [[nodiscard]] bool blendNeedsLayer(const BlendStack* stack, uint8_t mode, bool force) const override;
    // A buffer name from the pool of free names, or a new one; returned names go back to the pool.
    [[nodiscard]] GLuint takeBufferName();
    void returnBufferName(GLuint name);

    // Draw state.
    void beginDepthLayer() override;
    void endDepthLayer() override;
    [[nodiscard]] bool depthLayerActive() const override { return depthLayer_; }
    [[nodiscard]] bool isDrawingMask() const override { return drawingMask_; }
    [[nodiscard]] int32_t maskNesting() const override { return static_cast<int32_t>(maskOwnsLevel_.size()); }
    [[nodiscard]] int32_t stencilLevels() const override { return frameStencilLevels_; }
    void beginMask(const SRECT& rect) override;
    void endMaskContent() override;
    void pushStencilClipRect(const SRECT& rect, const MATRIX* matrix) override;
    void popMask() override;
    void releaseAll() override;
    // Every resource prepares for the loss, then everything is released; the renderer stays usable.
    void prepareForLoss() override;
    [[nodiscard]] bool frameActive() const override { return frameActive_; }
    uint32_t drainGLErrors() override;

    // The player's state decides what a context loss does to the renderer's textures; none
    // answers as a player that keeps nothing. The player must outlive the renderer or set none
    // before it goes: releasing the renderer's resources asks it for its state.
    void setPlayer(const GPUPlayerState* player) { player_ = player; }
    [[nodiscard]] bool playerKeepsGPUResources() const {
        return player_ != nullptr && player_->playerState() == GPUPlayerState::kPlayerKeepsGPUResources;
    }

    // For the tests and the display context.
    [[nodiscard]] const ProgramCache& programs() const { return programs_; }
    [[nodiscard]] const GLTargetState* currentTarget() const { return targets_.empty() ? nullptr : &targets_.back(); }
    [[nodiscard]] const GLBlendState& blendState() const { return blend_; }
    [[nodiscard]] const GLPixelFormatTable& formats() const { return formats_; }
    [[nodiscard]] OpenGLDisplayContext& device() const { return device_; }
    [[nodiscard]] const GLCapabilities& capabilities() const;
    [[nodiscard]] size_t pooledLayerTargets() const { return layerPool_.size(); }
    // The destination pixels copied for layers whose blend reads them, over the interface's life.
    [[nodiscard]] uint64_t backdropPixelsCopied() const { return backdrop_.copiedPixels(); }
    // Masks and clips opened past the target's stencil levels, which could not clip (the walk keeps
    // such trees off the GPU path).
    [[nodiscard]] int32_t droppedLevels() const { return droppedLevels_; }
    // Test hook: rewrites every program's stage texts before linking (the host's driver knows another
    // form of the framebuffer-fetch extension than the one the blend snippets name).
    using ProgramTextHook = std::function<void(std::string& vertex, std::string& fragment)>;
    void setProgramTextHook(ProgramTextHook hook) { programTextHook_ = std::move(hook); }
    // Whether uploads may hand GL rows that are not tight (GL_UNPACK_ROW_LENGTH).
    [[nodiscard]] bool unpackRowLength() const { return unpackSubimage_; }

private:
    // GPUResourceLink: the display context releases everything on context loss.
    void release() override { releaseAll(); }
    void forget() override { releaseGL(false); }
    [[nodiscard]] bool restore() override { return true; }
    // Releases every GL object, deleting them only while the context is current (else the names
    // are forgotten).
    void releaseGL(bool current);

    // The scale and the levels and shift that follow from it, without touching the screen's level:
    // the filter passes draw at scale 1 between a frame's draws.
    void applyRenderScale(int32_t scale);

    // Targets.
    bool beginTargetWith(GPURenderTarget& target, const SRECT* rects, int32_t count, bool keep, bool clear,
                         uint32_t argb);
    bool pushTarget(GPURenderTarget& target);
    GPURenderTarget* popTarget();
    // Binds the target on top of the stack again, with its viewport and scissor.
    void bindTopTarget();
    void setTargetViewport(const GPURenderTarget& target);
    [[nodiscard]] SRECT toTargetPixels(const SRECT& rect) const;
    [[nodiscard]] SRECT targetRect() const;
    [[nodiscard]] bool clipEmpty() const;
    std::unique_ptr<GLTextureTarget> takeLayerTarget(int32_t width, int32_t height);

    // The GPU effects of a chain of filters, owned by owned; false when one has none.
    bool filterEffectsOf(const std::vector<const BitmapFilter*>& filters,
                         std::vector<std::unique_ptr<GPUFilterEffect>>& owned, std::vector<GPUFilterEffect*>& effects);

    // The single-quad and batched texture copies.
    bool drawTextureQuads(GPUTextureSource& source, const SRECT& dest, const SRECT& r, const GPURenderRecord* record,
                          uint8_t blendMode, uint32_t variant);
    // Whether a layer of the blend mode is composited by its program over a copy of the pixels
    // below it (the separable modes, multiply to hard light) rather than by GL's blend functions.
    [[nodiscard]] static bool blendReadsBackdrop(uint8_t blend);
    // Composites a layer by such a mode over the rectangle (unmirrored target pixels) of the
    // current target; false when the copy or the program could not be made.
    bool drawLayerOverBackdrop(GLTextureTarget& layer, const SRECT& rect, const GPURenderRecord& record, uint8_t blend);

    // Draw state.
    void applyTargetState();
    void flushClears();
    void requestDepthClear(const SRECT* rect, bool skip);
    void requestStencilClear(const SRECT* rect, uint32_t mask);
    // Opens a stencil level for a mask's content (false when every level is in use: the mask
    // then does not clip, and droppedLevels counts it); closes the innermost one.
    bool pushLevel();
    void popLevel();
    void pushScissorClip(const SRECT& pixels);
    void applyScissorTop();

    // Fills.
    // The blend a fill draws with (0 for none) after its record's blend stack; none when its colour
    // transform leaves nothing to draw.
    [[nodiscard]] static std::optional<uint8_t> fillBlend(const GPURenderRecord& record, const GPURenderParams& fill,
                                                          uint8_t blendMode);
    // The texture matrix of a bitmap fill from the fill's own coordinates (column major).
    [[nodiscard]] std::array<float, 16> objectTextureMatrix(const GPUBitmapParams& fill, GPUTextureSource& source) const;
    // Draws the quads gathered by drawTexturedQuad, and the triangles gathered by drawSolidTriangles
    // (at most one of them holds any); every call that draws otherwise, changes the draw state or
    // targets, or lets go of a texture runs flushBatches first.
    void flushQuadBatch();
    void flushSolidBatch();
    // The program of a batch's kind, flags and blend made current with its view, depth and blend,
    // after the target's pending clears; false when there is none to draw into or by.
    bool beginBatchDraw(uint32_t kind, uint16_t flags, uint8_t blend, float screenDepth);
    void flushBatches() {
        flushQuadBatch();
        flushSolidBatch();
    }
    [[nodiscard]] GLShaderProgram* programFor(const ProgramKey& key);
    void useProgram(GLShaderProgram* program);
    void setViewUniform();
    void setModelUniforms(const MATRIX& matrix);
    bool setupBitmap(GPURenderParams& fill, const MATRIX& model, bool worldSpace, bool hasTransform,
                     const ColorTransform& transform, bool alphaOnly);
    bool setupGradient(GPURenderParams& fill, const ColorTransform* transform, const MATRIX& model, bool worldSpace);
    void setStrokeUniforms(const GPULineParams& line, int32_t geometryKind, const MATRIX& model);

    // Draw calls.
    void setAttribute(GLuint location, GLint components, GLenum type, GLboolean normalised, GLsizei stride,
                      const void* pointer);
    void disableAttribute(GLuint location);
    void clearAttributeCache();
    // Draws vertex arrays that live on the caller's stack: positions (2 floats) and, when given,
    // normals; the cache forgets the pointers afterwards.
    void drawStackArrays(GLenum mode, const float* positions, const float* normals, int32_t count);
    [[nodiscard]] bool prepareDraw();

    OpenGLDisplayContext& device_;
    GLPixelFormatTable formats_;
    int32_t maxTextureSize_ = 0;
    std::vector<GLTargetState> targets_;
    std::vector<std::unique_ptr<GLTextureTarget>> layerPool_;
    std::vector<std::unique_ptr<GLTextureTarget>> activeLayers_;
    // The target drawIntoTexture draws through: it only ever draws into an attached texture.
    std::unique_ptr<GLTextureTarget> textureDrawTarget_;
    // The ones pictures are drawn through, one for each picture being drawn (a cache's picture
    // holds the pictures of the caches nested in it, drawn while it is).
    std::vector<std::unique_ptr<GLTextureTarget>> pictureDrawTargets_;
    size_t picturesOpen_ = 0;
    bool frameActive_ = false;
    bool upsideDown_ = true;
    bool multiRectMask_ = false;
    std::vector<SRECT> dirtyRects_;

    int32_t renderScale_ = 1;
    int32_t antialiasLevel_ = 0;
    int32_t scaleShift_ = 0;

    // Mask and stencil state across targets.
    uint32_t stencilAllBits_ = 0xFF;
    // One entry per mask or clip rectangle open, innermost last: whether it owns a stencil level.
    std::vector<bool> maskOwnsLevel_;
    bool drawingMask_ = false;
    bool colourDuringMask_ = false;
    bool depthLayer_ = false;
    int32_t droppedLevels_ = 0;
    int32_t frameStencilLevels_ = kMaxStencilLevels;
    uint8_t currentBlend_ = 1;
    bool coverageClears_ = false;
    bool unpackSubimage_ = false;
    GLBlendState blend_;
    ProgramOptions programOptions_;

    ProgramCache programs_;
    GLShaderProgram* currentProgram_ = nullptr;
    GLGradientRampCache ramps_;
    // The solid record masks and stencil fills draw with (opaque black unless a clear colours it).
    GPURenderParams maskFill_;

    struct AttributeCacheEntry {
        const void* pointer = nullptr;
        GLint components = 0;
        GLenum type = 0;
        GLboolean normalised = GL_FALSE;
        GLsizei stride = 0;
        bool enabled = false;
    };
    std::array<AttributeCacheEntry, 6> attributes_{};
    GLQuadBatch quadBatch_;
    bool flushingQuads_ = false;
    GLSolidBatch solidBatch_;
    bool flushingSolids_ = false;
    // Where each vertex of the mesh being taken lands in the solid batch, from its lowest index.
    static constexpr uint32_t kUnmapped = 0xffffffff;
    std::vector<uint32_t> solidRemap_;
    // The edge ramps of the mesh being taken (GLSolidEdgeRamp.h).
    GLSolidEdgeRamp edgeRamp_;
    // A draw whose edges the shaders do not anti-alias went to a target that shades edges.
    bool unshadedEdgesDrawn_ = false;
    void noteUnshadedEdges() {
        if (!targets_.empty() && targets_.back().shadesEdges) unshadedEdgesDrawn_ = true;
    }
    std::vector<GLuint> freeBufferNames_;
    GLuint unitQuadBuffer_ = 0;
    ProgramTextHook programTextHook_;
    std::unique_ptr<GlyphAtlas> glyphAtlas_;
    std::unique_ptr<GPUFilterPasses> filterPasses_;
    GLBackdropCopy backdrop_;
    GLPictureAtlas pictureAtlas_;
    std::vector<GPURendererResource*> resources_;
    const GPUPlayerState* player_ = nullptr;
    bool destroying_ = false;
};

// Installs the GL render interface as the display context's render interface (made on first use,
// initialised for the context's device), asking the player for its state on context loss. The
// player must outlive the display context (whose renderer asks it when it drops its resources).
void attachGLRenderInterface(OpenGLDisplayContext& device, const GPUPlayerState* player = nullptr);

}  // namespace lumio
