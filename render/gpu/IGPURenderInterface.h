#pragma once

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "render/gpu/BlendStack.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumio {

class BitmapFilter;
class BitmapSurface;
class GPUGlyphQuads;
class GPULineParams;
class GlyphImageOwner;
class GPUBitmapParams;
class GPURenderParams;
class IGPURenderInterface;

// What one GPU draw of a display object carries: its matrix to the target (twips to world units),
// its colour transform (present when flags are non-zero) and the blend modes of its ancestors.
struct GPURenderRecord {
    MATRIX matrix;
    ColorTransform colorTransform;
    BlendStack blendStack;
};

// A scale-9 grid draw: the inner rectangle in grid space, the matrix of each of the nine slices,
// the matrix from the grid to the root and the composite matrix into grid space.
struct GPUScale9Record {
    SRECT inner;
    std::array<MATRIX, 9> slices{};
    MATRIX toRoot;
    MATRIX composite;
};

// Solid-colour triangles of a shape in its own units: the positions (x, y pairs) their indices
// name and, for a stroke, the offset normals each vertex is pushed along, through the draw matrix's
// inverse transpose, to half the stroke's width (world units); and the outline of the triangles
// (render/gpu/tess/MeshOutline.h: triples of indices), which a renderer drawing one sample a pixel
// anti-aliases. Without an outline such a renderer cannot.
struct GPUSolidTriangles {
    const float* positions = nullptr;
    const float* normals = nullptr;
    const uint16_t* indices = nullptr;
    int32_t indexCount = 0;
    float halfWidth = 0.0f;
    const uint16_t* outline = nullptr;
    int32_t outlineCount = 0;
    // A fill's cover: the half width (world units) of an opaque solid stroke that runs along the
    // whole outline and is drawn after it, through the same matrix, before anything else of the
    // shape; 0 without one. Where it is wide enough the stroke hides the fill's edge, which then
    // needs no anti-aliasing of its own.
    float coverHalfWidth = 0.0f;
};

// The matrix a stroke's width scales by: the draw's, or under a grid, for a stroke that scales in
// both directions (scale mode 0), the grid's composite and root matrices alone: the slices' stretch
// plays no part in it, as in the rasteriser.
[[nodiscard]] inline MATRIX strokeWidthMatrix(const MATRIX& draw, const GPUScale9Record* scale9, int32_t scaleMode) {
    if (scale9 == nullptr || scaleMode != 0) return draw;
    MATRIX composite = scale9->composite;
    MATRIX toRoot = scale9->toRoot;
    MATRIX both;
    MATRIX::concat(composite, toRoot, both);
    return both;
}

// Texture-source flags.
struct GPUTextureFlags {
    static constexpr uint32_t kSwapRedBlue = 0x01;
    static constexpr uint32_t kTranslucent = 0x04;
    static constexpr uint32_t kYuvOpaque = 0x08;
    static constexpr uint32_t kYuvWithAlpha = 0x10;
    static constexpr uint32_t kMipmapped = 0x20;
    static constexpr uint32_t kLargerThanContent = 0x40;
    static constexpr uint32_t kBT709 = 0x80;
    static constexpr uint32_t kSMPTE240M = 0x100;
    static constexpr uint32_t kFCC = 0x200;
    static constexpr uint32_t kFullRange = 0x400;
};

// Something the renderer can sample: a bitmap's texture, an atlas page, a render target's texture.
// Filter code 2 is linear, anything else nearest.
class GPUTextureSource {
public:
    virtual ~GPUTextureSource() = default;
    virtual bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) = 0;
    virtual void unbind(IGPURenderInterface& renderer, int32_t unit) = 0;
    [[nodiscard]] virtual int32_t width() const = 0;
    [[nodiscard]] virtual int32_t height() const = 0;
    [[nodiscard]] virtual uint32_t flags(const IGPURenderInterface& renderer) const = 0;
    [[nodiscard]] virtual int32_t contentWidth() const { return width(); }
    [[nodiscard]] virtual int32_t contentHeight() const { return height(); }
    // The page of a shared atlas this texture's texels were copied into, and where they lie there
    // (page texels); null for a texture of its own, and for a copy whose page is gone.
    [[nodiscard]] virtual GPUTextureSource* pageOf(SRECT& texels) {
        (void)texels;
        return nullptr;
    }
};

// A texture the renderer makes for a bitmap: GL storage of a pixel format, filled by uploads or
// drawn into. It loses its storage when the renderer releases its resources (context loss):
// isValid then answers false, and the owner allocates and uploads again.
class GPUTexture : public GPUTextureSource {
public:
    [[nodiscard]] virtual bool isValid() const = 0;
    // Storage of width x height in a pixel format (0 to 15); false for a bad size or format.
    virtual bool allocate(int32_t width, int32_t height, int32_t formatIndex) = 0;
    // A rectangle of rows in a source pixel format (a palette for the palette formats).
    virtual bool upload(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* pixels, int32_t rowBytes,
                        int32_t sourceFormat, const uint32_t* palette) = 0;
    // Fills a rectangle of texels (rows as uploads number them) with an ARGB colour.
    virtual bool fill(const SRECT& rect, uint32_t argb) = 0;
    // Copies the source rectangle of another texture onto the destination rectangle (texel rows
    // as uploads number them, scaled when the sizes differ).
    virtual bool copyFrom(GPUTextureSource& source, const SRECT& dest, const SRECT& sourceRect) = 0;
};

// A texture the renderer draws into and then samples: a cache's picture drawn on the GPU. Its
// texel rows run bottom row first, as every upside-down drawing of the renderer leaves them (and as
// the filter effects read an object's image). It loses its storage when the renderer releases its
// resources: isValid then answers false, and the owner allocates and draws it again.
class GPUPictureTexture : public GPUTextureSource {
public:
    [[nodiscard]] virtual bool isValid() const = 0;
    // Premultiplied storage of width x height (kept as it is when the size is the same); false for a
    // bad size, one past the device's largest texture, or when GL gives no name.
    virtual bool allocate(int32_t width, int32_t height) = 0;
};

// Something that keeps GL objects for the renderer and drops them when the renderer releases its
// resources; renderer is null when the renderer itself goes away (the resource then forgets it).
// Without mayIssueGLCalls the context cannot be made current: names are forgotten, not deleted.
class GPURendererResource {
public:
    virtual ~GPURendererResource() = default;
    virtual void dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) = 0;
    // The context is about to go while it is still current: a resource that can leave word for
    // its next storage does so here (dropGLObjects follows).
    virtual void prepareForLoss() {}
};

// A GPU buffer object of mesh data: vertices (float components) or 16-bit indices.
class GPUBuffer {
public:
    enum class Kind : int32_t { Vertices = 0, Indices = 1 };
    virtual ~GPUBuffer() = default;
    [[nodiscard]] virtual bool isValid() const = 0;
    virtual bool uploadVertices(int32_t count, int32_t components, int32_t bytesPerComponent, const void* data) = 0;
    virtual bool uploadIndices(int32_t count, const uint16_t* data) = 0;
    [[nodiscard]] virtual int32_t elementCount() const = 0;
    [[nodiscard]] virtual int32_t componentCount() const = 0;
};

// A surface the renderer draws into: the view's default target or an offscreen texture target.
class GPURenderTarget {
public:
    virtual ~GPURenderTarget() = default;
    [[nodiscard]] virtual int32_t width() const = 0;
    [[nodiscard]] virtual int32_t height() const = 0;
    [[nodiscard]] virtual float scale() const { return 1.0f; }
    [[nodiscard]] virtual bool hasDepth() const { return false; }
    // Binds the target for drawing; keep leaves its depth and stencil contents as they are.
    [[nodiscard]] virtual bool begin(bool keep) = 0;
    virtual void end() = 0;
};

// The interface through which the display list is drawn on the GPU. Every frame brackets its
// drawing with beginTarget (or beginTargetClear) and endTarget; cached or filtered objects draw
// into layers. A primitive is drawn by setupFill followed by one draw call. While the clip is
// empty every set-up and draw answers true and draws nothing.
class IGPURenderInterface {
public:
    virtual ~IGPURenderInterface() = default;

    // Lifecycle and targets.
    virtual void makeCurrent() = 0;
    virtual void initialise() = 0;
    virtual void setUpsideDown(bool upsideDown) = 0;
    [[nodiscard]] virtual bool isUpsideDown() const = 0;
    virtual bool beginTarget(GPURenderTarget& target, const SRECT& rect, bool keep) = 0;
    virtual bool beginTargetClear(GPURenderTarget& target, const SRECT* rects, int32_t count, uint32_t argb) = 0;
    virtual void resetState() = 0;
    // Runs what the current target still owes GL (its deferred clears) before another user of the
    // context draws into it; resetState afterwards sends the interface's own state again.
    virtual void flushPendingDraws() = 0;
    virtual void endTarget() = 0;
    virtual void requestColourClear(const SRECT* rect, uint32_t argb) = 0;
    virtual void setRenderScale(int32_t scale) = 0;
    [[nodiscard]] virtual int32_t renderScale() const = 0;
    virtual bool beginLayer(const SRECT* clip) = 0;
    // Composites the layer by the blend mode, through transform (a group's colour transform).
    virtual void endLayer(uint8_t blend, const ColorTransform& transform) = 0;
    virtual void pushClipRect(const SRECT& rect) = 0;
    virtual void popClip() = 0;
    // The end of a rendered frame for what the interface keeps across frames (its glyph atlas).
    virtual void endGlyphFrame() {}
    // The glyph atlas text objects draw their glyphs through, made on first use with the owner of
    // the glyph images (the same owner every time); null when the interface has none.
    [[nodiscard]] virtual GPUGlyphQuads* glyphQuads(GlyphImageOwner& /*images*/) { return nullptr; }
    // Runs a chain of bitmap filters on the GPU over the sourceRect region of a locked premultiplied
    // 32-bit surface and writes the output into the destination rectangle of another locked one, as
    // the CPU chain would: output pixel p takes source pixel p - reach, where reach is how far the
    // chain grows the region up and to the left. False, with the destination untouched, when a
    // filter has no GPU effect or nothing could be drawn (the caller filters on the CPU).
    virtual bool filterSurface(const std::vector<const BitmapFilter*>& /*filters*/, BitmapSurface& /*source*/,
                               const SRECT& /*sourceRect*/, BitmapSurface& /*destination*/,
                               const SRECT& /*destinationRect*/, int32_t /*reachX*/, int32_t /*reachY*/) {
        return false;
    }

    // A picture texture without storage, registered so that it drops its storage with the
    // renderer's; null when the renderer draws no pictures.
    [[nodiscard]] virtual std::unique_ptr<GPUPictureTexture> createPictureTexture() { return nullptr; }
    // Draws into a picture texture mid-frame: it becomes the current target (with clips, stencil
    // levels and layers of its own, at the frame's render scale), is cleared to the ARGB colour, draw
    // runs, and the target below is bound again. False, with draw not run, when the texture cannot
    // be drawn into (no frame, no storage, a renderer that does not draw upside down).
    virtual bool drawIntoPicture(GPUPictureTexture& /*picture*/, uint32_t /*argb*/,
                                 const std::function<void()>& /*draw*/) {
        return false;
    }
    // A copy of the picture in a page of textures shared by small pictures, placed as the picture
    // is and drawn with the quads of the same page by one call; null when the renderer keeps none
    // (a large picture, full pages). The copy shows the picture as it is now. previous is the
    // picture's earlier copy, which the new one replaces: refilled in its place when it is of the same
    // size on a page still held, so that a picture drawn anew every frame keeps to one place.
    [[nodiscard]] virtual std::unique_ptr<GPUTextureSource> copyIntoAtlas(
        GPUPictureTexture& /*picture*/, std::unique_ptr<GPUTextureSource> /*previous*/) {
        return nullptr;
    }
    // Runs a chain of bitmap filters over the sourceRect region of a picture (or any texture whose
    // rows run bottom row first) into another picture, through a colour transform, as filterSurface
    // does for surfaces: output pixel p takes source pixel p - reach. False when a filter has no GPU
    // effect or nothing could be drawn (the caller filters on the CPU).
    virtual bool filterPicture(const std::vector<const BitmapFilter*>& /*filters*/, GPUTextureSource& /*source*/,
                               const SRECT& /*sourceRect*/, GPUPictureTexture& /*destination*/, int32_t /*reachX*/,
                               int32_t /*reachY*/, const ColorTransform& /*transform*/) {
        return false;
    }

    // Fills and draws.
    virtual bool drawTexture(GPUTextureSource& source, const SRECT& dest, const SRECT& sourceRect,
                             const GPURenderRecord* record, uint8_t blend) = 0;
    virtual bool setupFill(const GPURenderRecord& record, const GPUScale9Record* scale9, int32_t geometryKind,
                           GPURenderParams& fill, const GPULineParams* line, uint8_t blend, const MATRIX* mapping) = 0;
    virtual void setCurrentBlend(const BlendStack* stack, uint8_t mode) = 0;
    virtual bool drawUnitQuad() = 0;
    virtual bool drawTriangles(const float* positions, const float* normals, const uint16_t* indices,
                               int32_t indexCount) = 0;
    virtual bool drawBuffers(GPUBuffer& positions, GPUBuffer* normals, GPUBuffer* ids, GPUBuffer& indices) = 0;
    virtual bool drawQuad(float x0, float y0, float x1, float y1) = 0;
    virtual bool drawLineList(const float* positions, const uint16_t* indices, int32_t indexCount) = 0;
    virtual bool drawUvtTriangles(const float* vertices, int32_t vertexCount, const uint16_t* indices,
                                  int32_t indexCount, int32_t culling) = 0;
    virtual bool fillRect(const SRECT& rect, uint32_t argb) = 0;
    // A rectangle's outline after a stroke set-up: one pixel wide with hairline (geometry kind 2),
    // else a frame extruded by the half stroke width along the edges' normals (kind 3).
    virtual bool drawRectOutline(bool hairline, float x0, float y0, float x1, float y1) = 0;
    // A segment after a stroke set-up, as drawRectOutline.
    virtual bool drawLine(float x0, float y0, float x1, float y1, bool hairline) = 0;
    // The whole texture, smoothed, from the origin at a scale through the record; upside down it is
    // drawn with its rows the other way.
    virtual bool drawTextureAtMatrix(GPUTextureSource& source, const GPURenderRecord& record, float scale,
                                     bool upsideDown) = 0;
    // A convex polygon of 3 to 16 points in target coordinates (x, y at a stride of four 32-bit
    // words) textured through a 4x4 texture matrix, smoothed or not, with the record's colour
    // transform and blends; false for other point counts.
    virtual bool drawTexturedPolygon(GPUTextureSource& source, const GPURenderRecord& record, int32_t count,
                                     const int32_t* points, const std::array<float, 16>& textureMatrix,
                                     bool smooth = true) = 0;
    // Solid-colour triangles under the record's matrix (no scaling grid) and colour transform, which
    // a renderer may draw together with the solid triangles around them (in their order, to the same
    // pixels). False when it does not take them: the caller sets the fill up and draws them itself.
    virtual bool drawSolidTriangles(const GPURenderRecord& /*record*/, const GPURenderParams& /*fill*/,
                                    const GPUSolidTriangles& /*triangles*/) {
        return false;
    }
    // Whether a draw went to a target that anti-aliases edges in the shaders (one sample a pixel)
    // with edges the shaders do not anti-alias: the content wants the multisampled target.
    [[nodiscard]] virtual bool drewUnshadedEdges() const { return false; }
    // A bitmap fill over the rectangle (x0, y0) to (x1, y1) of the record's coordinates: setupFill
    // and drawQuad in one, which a renderer may draw together with the quads around it (in their
    // order, to the same pixels).
    virtual bool drawTexturedQuad(const GPURenderRecord& record, GPUBitmapParams& fill, float x0, float y0, float x1,
                                  float y1);

    // Resources.
    [[nodiscard]] virtual std::unique_ptr<GPUBuffer> createBuffer(GPUBuffer::Kind kind) = 0;
    // A texture without storage, registered so that it drops its storage with the renderer's.
    [[nodiscard]] virtual std::unique_ptr<GPUTexture> createTexture() = 0;
    // The resources asked to drop their GL objects when the renderer releases its own (the last
    // registered first); a resource registers once, when it is made.
    virtual void registerResource(GPURendererResource& resource) = 0;
    virtual void unregisterResource(GPURendererResource& resource) = 0;
    [[nodiscard]] virtual bool isResourceRegistered(const GPURendererResource& resource) const = 0;
    [[nodiscard]] virtual bool formatNeedsSwap(int32_t formatIndex) const = 0;
    virtual void clampTextureSize(int32_t& width, int32_t& height) const = 0;
    [[nodiscard]] virtual bool blendNeedsLayer(const BlendStack* stack, uint8_t mode, bool force) const = 0;

    // Draw state.
    virtual void beginDepthLayer() = 0;
    virtual void endDepthLayer() = 0;
    [[nodiscard]] virtual bool depthLayerActive() const = 0;
    [[nodiscard]] virtual bool isDrawingMask() const = 0;
    // Masks, clip brackets and scroll rectangles nest this deep in one target at most: each open
    // one is a stencil level. Trees that would nest deeper are drawn by the CPU renderer.
    static constexpr int32_t kMaxStencilLevels = 255;
    // The levels the frame target's stencil holds (2^bits - 1, at most kMaxStencilLevels), as read
    // when a frame's target was last bound; kMaxStencilLevels before the first frame.
    [[nodiscard]] virtual int32_t stencilLevels() const = 0;
    // The levels a stencil of so many bits holds: every value above 0 is a level.
    [[nodiscard]] static constexpr int32_t stencilLevelsOfBits(int32_t bits) {
        return bits <= 0 ? 0 : bits >= 8 ? kMaxStencilLevels : (1 << bits) - 1;
    }
    [[nodiscard]] virtual int32_t maskNesting() const = 0;
    virtual void beginMask(const SRECT& rect) = 0;
    virtual void endMaskContent() = 0;
    virtual void pushStencilClipRect(const SRECT& rect, const MATRIX* matrix) = 0;
    virtual void popMask() = 0;
    virtual void releaseAll() = 0;
    // The context is about to go while it is still current: what the renderer keeps on the GPU is
    // released cleanly and made again on demand once the context is back.
    virtual void prepareForLoss() = 0;
    [[nodiscard]] virtual bool frameActive() const = 0;
    // Reads GL errors until none is left; the last one read (0x505 is out of memory).
    virtual uint32_t drainGLErrors() = 0;
};

}  // namespace lumio
