/*
 * Turns what a record's last projection left behind into a bitmap fill and a closed outline, then
 * hands both to the rasteriser.
 */
#include "display/render/ProjectedCacheDraw.h"

#include "base/geom/SaturatingConversion.h"
#include "display/projection/Display3DRecord.h"
#include "render/software/BitmapStore.h"
#include "render/software/ProjectedBitmapFill.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

namespace lumio {

bool drawProjectedCache(const Display3DRecord& record, std::shared_ptr<const BitmapStore> cachePixels,
                        const ColorTransform* colorTransform, Rasterizer& raster, RColor& fill, REdgeList& edges,
                        RColor* clip, BlendStack* layers) {
    // Fewer than three corners enclose no area; fill and edges are still untouched here.
    if (record.clippedCount < 3) return false;
    const Display3DTexelMapping& m = record.mapping;
    ProjectedMapping mapping;
    mapping.ua = m.rows[0].x, mapping.ub = m.rows[0].y, mapping.uc = m.rows[0].z;
    mapping.va = m.rows[1].x, mapping.vb = m.rows[1].y, mapping.vc = m.rows[1].z;
    mapping.wa = m.rows[2].x, mapping.wb = m.rows[2].y, mapping.wc = m.rows[2].z;
    mapping.limitU = m.textureExtentU;
    mapping.limitV = m.textureExtentV;
    fill.setProjectedBitmap(colorTransform, std::move(cachePixels), mapping, true, true);
    fill.order = 1;
    fill.prepare(&raster);
    // The polygon's sides, each from a corner to the next, rounded to device units.
    for (int i = 0; i < record.clippedCount; ++i) {
        // The modulo joins the last corner to the first, which closes the outline.
        const Float4& a = record.clippedPoints[i];
        const Float4& b = record.clippedPoints[(i + 1) % record.clippedCount];
        const SPOINT from{saturatingRound(a.x), saturatingRound(a.y)};
        const SPOINT to{saturatingRound(b.x), saturatingRound(b.y)};
        // The test follows the rounding, so a nearly flat side from y 9.8 to 10.2 counts as
        // horizontal and is dropped, since both ends become 10.
        if (from.y == to.y) continue;
        edges.addLine(from, to, &fill, nullptr, EdgeRule::NonZero);
    }
    // When every side was dropped the list stays empty. The list is read from its head, so lines
    // it held on entry would count too.
    if (edges.head() == nullptr) return false;
    return raster.addShapeEdges(edges.head(), &fill, clip, layers);
}

}  // namespace lumio
