#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "render/software/REdgeList.h"
#include "render/window/CacheNode.h"
#include "render/window/RenderTarget.h"

namespace lumio {

class BitmapFilter;
class BitmapSurface;
struct BitmapStore;
struct BlendStack;
class CacheSurfaceItem;
class CacheTextureItem;
class CacheTexture;
class GPUPictureTexture;
class GPUTextureSource;
class IGPURenderInterface;

// State bits of a cache target.
inline constexpr uint32_t kCacheStateMadeForGpu = 0x1;
inline constexpr uint32_t kCacheStateCreateFailed = 0x2;
inline constexpr uint32_t kCacheStateDrawnIntoParent = 0x4;
inline constexpr uint32_t kCacheStateFilterOutputValid = 0x8;
inline constexpr uint32_t kCacheStateHadFilters = 0x10;
inline constexpr uint32_t kCacheStateRedrawOnce = 0x20;
inline constexpr uint32_t kCacheStateWarningSent = 0x40;
inline constexpr uint32_t kCacheStateCacheLocked = 0x80;
inline constexpr uint32_t kCacheStateFilterLocked = 0x100;
// The node is drawn by its 3D-cached ancestor (its cache surface is in use by it).
inline constexpr uint32_t kCacheStateDrawnBy3DAncestor = 0x200;
// A GPU frame could not place the cache's picture and drew the node's content instead: the GPU walk
// checks that content before drawing it again, until a placing succeeds.
inline constexpr uint32_t kCacheStateGpuPlacingFailed = 0x400;
// The cache's area in the parent is to be repainted at the next bounds pass (the frame that drew
// it unchecked has already emptied the parent's dirty list).
inline constexpr uint32_t kCacheStateRepaintInParent = 0x800;

// The cache target of a display object with cache reasons: its offscreen bitmap (and filter
// output), where that bitmap lies in the parent target, what changed since the last frame, and the
// drawing into and out of the cache. Geometry is in the parent target's supersampled pixels unless
// a name says pixels.
class CacheTarget : public RenderTarget {
public:
    CacheTarget(DisplayList* window, WindowPlayer* player, RasterHost* host);
    ~CacheTarget() override;

    // The cached-node part of the bounds pass: the content bounds under the record's matrix
    // become the cache geometry; then the calc step decides what to redraw and invalidates the
    // parent. Returns whether the cache must be redrawn.
    bool boundsPass(CacheNode& node, const CacheDrawRecord& record, RenderTarget& parent);
    // Stores the matrix and derives deviceBounds, the scroll rectangle and the filtered bounds;
    // false when a filter refused the rectangle.
    bool setCacheBounds(const CacheNode& node, const MATRIX& matrix, const SRECT& rect);
    // Sizes, origin, viability and change detection in parentTarget; oldParent is the target the
    // cache was drawn into at the last calc step, where its old area is repainted. True when the
    // cache must be redrawn.
    bool calcCache(CacheNode& node, const CacheDrawRecord& record, bool drawnIntoParent, RenderTarget* oldParent);
    // Releases both surfaces; with deactivate also forgets the sizes and becomes inactive.
    void releaseSurfaces(bool deactivate);
    [[nodiscard]] bool viableForCaching(const CacheNode& node) const;
    // Pushes the cache's dirty rectangles, grown by the filters and mapped to the parent, into the
    // parent target.
    void invalidateParentFromDirty(const CacheNode& node, RenderTarget& parent);
    // Whether a point (the parent's supersampled pixels) falls on the cache: inside its rectangle in
    // the parent (unless ignoreBounds) and inside the scroll rectangle's clip.
    [[nodiscard]] bool hitTestCache(const SPOINT& point, bool ignoreBounds) const;
    // Moves the cached geometry (origins, bounds and rectangles; empty ones stay empty).
    void shiftCachedGeometry(int32_t dx, int32_t dy);

    // Brings the cache bitmap and the filter output up to date; false when nothing was drawn.
    bool updateSurface(CacheNode& node);
    // Updates the cache and composites it into the parent rasteriser's surface; a target that is
    // not active draws the node's content straight into the parent.
    void drawCached(CacheNode& node, Rasterizer& parentRaster, const CacheDrawRecord& record);
    // Off the cache path (inside a clip, a mask or blend layers of the parent's drawing) the cache is
    // brought up to date and placed as a bitmap fill gated by clip and inside the layers (either may
    // be null); false when the target holds no picture (not active, or nothing could be drawn).
    bool drawCachedInside(CacheNode& node, Rasterizer& parentRaster, RColor* clip, BlendStack* layers);
    // The matrix and colour transform the node's content is drawn with in the target its children
    // draw into: the cache's own space when it holds a bitmap, else the parent's space moved by the
    // scroll origin (as a frame without a bitmap draws it).
    [[nodiscard]] MATRIX contentDrawMatrix(const CacheDrawRecord& record) const;
    // Whether the content is drawn into a bitmap of the cache's own (active, with a reason needing one).
    [[nodiscard]] bool holdsPicture() const { return active && (cacheReasons.reasons & kCacheNeedsBitmap) != 0; }
    [[nodiscard]] ColorTransform contentColorTransform(const CacheNode& node, const CacheDrawRecord& record) const;
    // How a GPU frame draws a cached node's content: in place under a matrix (a target that is not
    // active, inside its scroll rectangle over its opaque background), and, when the GPU draws the
    // content whole, into the cache's picture under a matrix and colour transform, the picture being
    // the renderer's current target of so many pixels (null when it cannot: the rasteriser draws the
    // cache's pixels, which go into a texture).
    struct GpuContentDraw {
        std::function<void(const MATRIX& matrix)> inPlace;
        std::function<void(const MATRIX& matrix, const ColorTransform& colorTransform, const SRECT& pixels)> intoPicture;
    };
    // The same for a frame the GPU render interface draws: the cache's picture is drawn on the GPU
    // (or, without intoPicture, rasterised as for the rasteriser and uploaded), filtered there, and
    // placed as the rasteriser composites the surface.
    void drawCachedOnGpu(CacheNode& node, IGPURenderInterface& gpu, const CacheDrawRecord& record,
                         const GpuContentDraw& drawContent);
    // The same off the cache path of a GPU frame: the cache is brought up to date and its texture
    // placed inside the clips and layers the renderer has open; false when the target holds no
    // picture or the renderer could not take it (the frame then draws the node's content, and the
    // next frame is rasterised). Only intoPicture of drawContent is asked for.
    bool drawCachedInsideOnGpu(CacheNode& node, IGPURenderInterface& gpu, const GpuContentDraw& drawContent);
    // Whether a GPU frame shows the node from its cache bitmap, never drawing its content itself.
    [[nodiscard]] bool placesBitmapOnGpu() const { return active && (state & kCacheStateGpuPlacingFailed) == 0; }
    // The texture of the rasterised pixels the GPU frames place the cache through; null until one
    // placed it, and while the cache's picture is drawn on the GPU.
    [[nodiscard]] const CacheTexture* gpuTexture() const { return gpuTexture_.get(); }
    // The texture a GPU frame placed the cache from last: the uploaded pixels, the picture drawn on
    // the GPU or its filter output; null when none is kept.
    [[nodiscard]] const GPUTextureSource* placedTexture() const;
    // Whether the cache's picture is drawn on the GPU (no surface is kept for it then).
    [[nodiscard]] bool drawnOnGpu() const { return picture_ != nullptr; }
    // The bytes of the textures GPU frames keep for the cache, four a texel.
    [[nodiscard]] uint32_t gpuTextureBytes() const;

    // Geometry and state, public for the display list and the tests.
    CacheReasons cacheReasons;
    CacheReasons previousCacheReasons;
    int32_t cacheWidth = -1, cacheHeight = -1;
    int32_t allocatedWidth = -1, allocatedHeight = -1;
    int32_t filterWidth = 0, filterHeight = 0;
    int32_t maxFilterWidth = -1, maxFilterHeight = -1;
    int32_t scrollDeltaX = 0, scrollDeltaY = 0;
    int32_t originX = 0, originY = 0;
    int32_t filteredOriginX = 0, filteredOriginY = 0;
    SRECT parentRect, deviceBounds, filteredBounds, cacheRect, visibleRect, scrollRectPixels;
    // The matrix the content is drawn into the cache with (the record's, or the cacheAsBitmapMatrix
    // scaled to the device), and the map from that drawing space to the parent.
    MATRIX matrix;
    MATRIX cacheToParent;
    bool withCacheMatrix = false;
    ColorTransform cacheColorTransform;
    ColorTransform compositeColorTransform;
    uint32_t state = 0;
    bool updating = false;
    RenderTarget* parentTarget = nullptr;
    // Supersampled pixels of the scroll origin under the matrix, snapped to the factor grid.
    int32_t scrollOffsetX = 0, scrollOffsetY = 0;
    // Pixels repainted into the cache and refiltered into the filter output so far.
    int64_t pixelsRedrawn = 0;
    int64_t pixelsFiltered = 0;

    [[nodiscard]] BitmapSurface* filterSurface() const { return filterSurface_.get(); }
    // Called by the budget when it drops one of the target's surfaces.
    void purgeSurface(const BitmapSurface* surface);
    // Drops the textures GPU frames place the cache from (with their record in the budget); the next
    // GPU frame uploads or draws them again.
    void releaseGpuTexture();

private:
    // Whether a surface of width x height in format must replace surface; exactSize (a cache surface
    // made for the GPU renderer) wants a new one for any other size.
    [[nodiscard]] bool surfaceNeedsRecreation(const BitmapSurface* surface, int32_t width, int32_t height,
                                              int32_t& allocatedW, int32_t& allocatedH, bool exactSize,
                                              uint32_t format) const;
    // The cache surface's format: an opaque background without filters caches in the display list's own
    // format (16 or 32 bits without alpha), anything else in premultiplied 32 bits.
    [[nodiscard]] uint32_t wantedCacheFormat(const CacheNode& node) const;
    bool allocateSurfaces(const CacheNode& node);
    void invalidateInParents(bool drawnIntoParent, const SRECT& oldVisible, RenderTarget* oldParent);
    void redrawDirty(CacheNode& node);
    void applyFilters(const CacheNode& node);
    // The whole chain through the window's GPU render interface; false when there is none or it
    // cannot run the chain (the CPU filters it then).
    bool applyFiltersOnGpu(const CacheNode& node);
    void applyFilterToDirty(const BitmapFilter& filter, const DirtyRectList& redrawnRects);
    // The colour transform held back from a filtered cache, applied to its filter output.
    void applyCacheColorTransform(BitmapSurface& target, const SRECT& rect);
    void compositeInto(CacheNode& node, Rasterizer& parentRaster);
    // Composites through a bitmap fill of the cache, for a cache placed by a rotation or scale.
    void compositeAsBitmapFill(CacheNode& node, Rasterizer& parentRaster, BitmapSurface& source, RColor* clip = nullptr,
                               BlendStack* layers = nullptr);
    [[nodiscard]] bool placedByTranslationOnly() const;
    // Where the first pixel of the placed surface lies in the cache's drawing space: the filter
    // output grows the cache up and to the left of its origin.
    [[nodiscard]] SPOINT placedOrigin(const BitmapSurface& source) const;
    // How a frame without a cache bitmap draws the node, on either renderer: inside the scroll
    // rectangle's clip, over the opaque background, which cover the polygon of the scroll rectangle
    // under the matrix or else of the content's rectangle in the parent; the content under the
    // record's matrix moved by the scroll origin.
    struct UncachedDraw {
        SPOINT corners[4];
        bool clipped = false;
        bool fillsBackground = false;
        MATRIX contentMatrix;
    };
    [[nodiscard]] UncachedDraw uncachedDraw(const CacheDrawRecord& record) const;
    // Whether the scroll rectangle's clip in the parent is turned off the axes, so that the
    // bounding box of it holds pixels outside it.
    [[nodiscard]] bool scrollClipTurned() const;
    // The fills of a draw through a quad, kept until the next draw: a clip (closed by
    // closeClipFill once the content it clips is added) and the opaque background, which lies
    // below the content added after it.
    RColor& newClipFill();
    RColor& newBackgroundFill(CacheNode& node, Rasterizer& raster);
    // Adds the quad with those corners as the edges of fill, inside clip.
    void addQuadFill(Rasterizer& raster, const SPOINT (&corners)[4], RColor& fill, RColor* clip);
    void closeClipFill(CacheNode& node, Rasterizer& raster, const SPOINT (&corners)[4], RColor& clip);
    void drawThroughTarget(CacheNode& node, Rasterizer& parentRaster, const CacheDrawRecord& record);
    // Places the cache's texture; false when the renderer could not take the pixels.
    bool compositeOnGpu(IGPURenderInterface& gpu);
    // Draws the cache's picture on the GPU where it changed (whole), and its filter output; false
    // when the renderer could not (the rasteriser then draws the cache).
    bool updatePictureOnGpu(CacheNode& node, IGPURenderInterface& gpu, const GpuContentDraw& drawContent);
    // Runs the node's filters over the picture into the filtered picture; false when the GPU cannot.
    bool filterPictureOnGpu(const CacheNode& node, IGPURenderInterface& gpu);
    // Places a texture of the cache's pixels (or of its filter output) whose first texel lies at
    // origin in the cache's drawing space; bottomRowFirst: its rows run up.
    void placeOnGpu(IGPURenderInterface& gpu, GPUTextureSource& texture, const SPOINT& origin, bool bottomRowFirst);
    // Drops the pictures drawn on the GPU, or the surfaces the rasteriser draws, when the other
    // kind takes over the cache.
    void releasePictures();
    void releaseRasterSurfaces();
    // Counts the texture in the player's bitmap cache (again after its size changed) and marks it used.
    void bookGpuTexture();
    void drawThroughOnGpu(IGPURenderInterface& gpu, const CacheDrawRecord& record, const GpuContentDraw& drawContent);
    // Marks a GPU frame's placing failed and has the next frame calculated and the cache's area
    // repainted there.
    void notePlacingFailedOnGpu();
    [[nodiscard]] MATRIX contentMatrix() const;
    [[nodiscard]] int32_t shift() const;

    CacheDrawRecord record_;
    // The scroll rectangle's corners in the parent at the last calc step (its clip), and whether
    // there is one.
    SPOINT scrollClipCorners_[4] = {};
    bool hasScrollClip_ = false;
    // The matrix the content was drawn into the cache with at the last calc step.
    MATRIX lastContentMatrix_;
    std::unique_ptr<BitmapSurface> filterSurface_;
    std::unique_ptr<CacheSurfaceItem> cacheItem_;
    std::unique_ptr<CacheSurfaceItem> filterItem_;
    // The picture as the GPU frames place it, and the pixels redrawn and filtered at its last upload.
    std::unique_ptr<CacheTexture> gpuTexture_;
    // The cache's content and filter output drawn on the GPU, in place of the surfaces and their
    // texture, while the GPU walk draws the content whole.
    std::unique_ptr<GPUPictureTexture> picture_;
    std::unique_ptr<GPUPictureTexture> filteredPicture_;
    // The placed picture's copy in the renderer's shared atlas pages (none for a large picture),
    // placed instead of the picture where texels copy one to one, with the copies of other caches
    // beside it by one call.
    std::unique_ptr<GPUTextureSource> atlasCopy_;
    bool filteredPictureValid_ = false;
    // The renderer could not draw or filter the picture: the rasteriser draws the cache until the
    // target is released whole.
    bool picturesRefused_ = false;
    // The record of the GPU textures in the player's bitmap cache, at the bytes it was counted with.
    std::unique_ptr<CacheTextureItem> gpuTextureItem_;
    uint32_t countedTextureBytes_ = 0;
    int64_t uploadedPixels_ = -1;
    // The placed surface's pixels as a bitmap fill takes them, converted at the pixel counts drawn
    // (redrawn plus refiltered) of placedPixels_; released with the surfaces.
    std::shared_ptr<const BitmapStore> placedBitmap_;
    const BitmapSurface* placedSource_ = nullptr;
    int64_t placedPixels_ = -1;
    // The clip and background records of a frame drawn without a cache bitmap, alive until the
    // parent has painted them.
    std::vector<std::unique_ptr<RColor>> throughFills_;
    std::vector<std::unique_ptr<REdgeList>> throughEdges_;
};

}  // namespace lumio
