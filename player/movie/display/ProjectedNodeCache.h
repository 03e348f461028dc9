#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/list/Node3DChain.h"

namespace lumio {

class GPUPictureTexture;
class GPUStoreTexture;
class GpuContentDrawer;
class IGPURenderInterface;
class MovieNodeContent;
class RColor;
class REdgeList;
class Rasterizer;
class SObject;
class BitmapFilter;
struct BitmapStore;
struct BlendStack;

// The cache a 3D display object is drawn through: its content drawn flat into a bitmap of its own,
// one texel a local pixel (redrawn when the content changes), and that bitmap projected onto the
// stage through the object's 3D matrix and its perspective. The projection (clipped polygon, texel
// mapping, device bounds) is kept on the node's 3D record. A GPU frame draws the flat picture on the
// GPU where the GPU walk draws the content whole, cut to the flat drawing (a scrolled node's content
// reaches past it) and run through the node's filters by the GPU's passes; the bitmap is then
// rasterised only when the rasteriser draws the node (or a filter has no GPU pass).
class ProjectedNodeCache {
public:
    explicit ProjectedNodeCache(SObject& node);
    ~ProjectedNodeCache();
    ProjectedNodeCache(const ProjectedNodeCache&) = delete;
    ProjectedNodeCache& operator=(const ProjectedNodeCache&) = delete;

    // Brings the bitmap and the projection up to date for this frame; false when nothing shows.
    bool update(MovieNodeContent& content, const StageProjectionSpace& space);
    // The device bounds of the projected picture; empty when nothing shows.
    [[nodiscard]] const SRECT& deviceBounds() const { return deviceBounds_; }
    // Adds the projected bitmap to the rasteriser under the colour transform, gated by clip and
    // inside layers (either null for none); the records live until the next update.
    bool draw(Rasterizer& raster, const ColorTransform& colorTransform, RColor* clip = nullptr,
              BlendStack* layers = nullptr);
    // The same through the GPU render interface, inside the stencil levels and layers it has open:
    // the projected polygon filled from a texture of the flat picture (drawn by content's GPU walk, or
    // the bitmap's), perspective-correct.
    bool drawOnGpu(IGPURenderInterface& renderer, const ColorTransform& colorTransform, GpuContentDrawer& content);
    // The matrix from the node's twips to device units under which the node's content lies at the
    // device point as the projection shows it there (exact at that point); none where the projected
    // picture does not cover the point.
    [[nodiscard]] std::optional<MATRIX> hitMatrixAt(const SPOINT& device) const;

private:
    // Measures the node's content, without the 3D nodes below it: the local rectangle and the flat
    // picture's size (none for empty or oversized content).
    void measureFlat(MovieNodeContent& content);
    // Draws the node's content, without the 3D nodes below it, into a new bitmap, when the bitmap no
    // longer matches it; false when there is none.
    bool ensureFlatPixels();
    // The same on the GPU into the flat picture, inside a border of one transparent texel; false when
    // the GPU walk cannot draw it.
    bool ensureFlatPicture(IGPURenderInterface& renderer, GpuContentDrawer& content);
    // Calls draw with the visible 3D nodes below hidden, as a flat drawing leaves them out.
    template <typename Draw>
    void withoutNodesBelow(Draw draw);
    // The node's filters; null without.
    [[nodiscard]] const std::vector<const BitmapFilter*>* flatFilters() const;
    void releasePictures();
    // Where the flat drawing lies on the node's plane: its local rectangle moved by the node's scroll
    // origin, as a scrolled node shows its content from (0, 0).
    [[nodiscard]] SRECT planeRect() const;

    SObject& node_;
    StageProjectionSpace space_;
    PerspectiveProjectionRecord projection_;
    // The content's local bounds in twips, grown to whole pixels, and their size in pixels; the flat
    // drawing's, those grown by what the filters reach (filtered_: the filters run over it).
    SRECT contentRect_;
    int32_t contentWidth_ = 0, contentHeight_ = 0;
    SRECT localRect_;
    int32_t flatWidth_ = 0, flatHeight_ = 0;
    bool filtered_ = false;
    std::shared_ptr<const BitmapStore> pixels_;
    // The measures match the content; the bitmap and the GPU picture were drawn since they were taken.
    bool flatValid_ = false;
    bool pixelsValid_ = false;
    bool pictureValid_ = false;
    // The GPU could not draw or filter the picture of these measures (a filter without a GPU pass): the
    // bitmap serves until the node is measured again.
    bool pictureRefused_ = false;
    MovieNodeContent* content_ = nullptr;
    std::unique_ptr<GPUPictureTexture> picture_;
    // A filtered node's content before the GPU's filter passes.
    std::unique_ptr<GPUPictureTexture> unfiltered_;
    SRECT deviceBounds_;
    ColorTransform drawnTransform_;
    // The texture of pixels_ the GPU frames draw, made when first drawn after the bitmap changed.
    std::unique_ptr<GPUStoreTexture> texture_;
    std::unique_ptr<RColor> fill_;
    std::unique_ptr<REdgeList> edges_;
};

}  // namespace lumio
