#pragma once

#include <memory>
#include <optional>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/list/Node3DChain.h"

namespace lumio {

class GPUStoreTexture;
class IGPURenderInterface;
class MovieNodeContent;
class RColor;
class REdgeList;
class Rasterizer;
class SObject;
struct BitmapStore;
struct BlendStack;

// The cache a 3D display object is drawn through: its content drawn flat into a bitmap of its own,
// one texel a local pixel (redrawn when the content changes), and that bitmap projected onto the
// stage through the object's 3D matrix and its perspective. The projection (clipped polygon, texel
// mapping, device bounds) is kept on the node's 3D record.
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
    // the projected polygon filled from a texture of the bitmap, perspective-correct.
    bool drawOnGpu(IGPURenderInterface& renderer, const ColorTransform& colorTransform);
    // The matrix from the node's twips to device units under which the node's content lies at the
    // device point as the projection shows it there (exact at that point); none where the projected
    // picture does not cover the point.
    [[nodiscard]] std::optional<MATRIX> hitMatrixAt(const SPOINT& device) const;

private:
    // Draws the node's content, without the 3D nodes below it, into a new bitmap.
    void drawFlat(MovieNodeContent& content, int32_t factor);
    // Where the flat drawing lies on the node's plane: its local rectangle moved by the node's scroll
    // origin, as a scrolled node shows its content from (0, 0).
    [[nodiscard]] SRECT planeRect() const;

    SObject& node_;
    StageProjectionSpace space_;
    PerspectiveProjectionRecord projection_;
    // The content's local bounds in twips, grown to whole pixels, and their size in pixels.
    SRECT localRect_;
    std::shared_ptr<const BitmapStore> pixels_;
    // The flat drawing (pixels_, or none for empty or oversized content) matches the content.
    bool flatValid_ = false;
    SRECT deviceBounds_;
    ColorTransform drawnTransform_;
    // The texture of pixels_ the GPU frames draw, made when first drawn after the bitmap changed.
    std::unique_ptr<GPUStoreTexture> texture_;
    std::unique_ptr<RColor> fill_;
    std::unique_ptr<REdgeList> edges_;
};

}  // namespace lumio
