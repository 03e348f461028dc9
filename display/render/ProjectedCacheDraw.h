#pragma once

#include <memory>

namespace lumio {

class RColor;
class REdgeList;
class Rasterizer;
struct BitmapStore;
struct BlendStack;
struct ColorTransform;
struct Display3DRecord;

// Adds the picture of a 3D object to the rasteriser: the record's clipped, projected polygon (kept
// by its last projectBounds) filled with the object's cached bitmap through the record's
// perspective-correct texel mapping, clipped at the bitmap's edges. The polygon's corners are
// rounded to device units; horizontal sides are left out. fill and edges receive the records and
// must outlive the paint. Gated by clip and inside layers (either null for none). False when the
// polygon is empty.
bool drawProjectedCache(const Display3DRecord& record, std::shared_ptr<const BitmapStore> cachePixels,
                        const ColorTransform* colorTransform, Rasterizer& raster, RColor& fill, REdgeList& edges,
                        RColor* clip = nullptr, BlendStack* layers = nullptr);

}  // namespace lumio
