/*
 * Chooses whether an edit text is rasterised or painted straight into the target, and works out
 * the pixel rectangle that cuts it in the second case. The choice rests on the passed values
 * alone, while directTextClip follows the clip chain and looks each fill up in ClipRecords. Its
 * two failure-like results differ: none means no rectangle can stand for the chain, an empty one
 * that nothing shows.
 */
#include "display/render/EditTextDrawing.h"

#include "base/geom/ColorTransform.h"
#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/render/RectangularClip.h"
#include "render/software/RColor.h"

namespace lumio {

EditTextPath chooseEditTextPath(const EditTextPathInputs& in) {
    if (in.twoBytePixels) return EditTextPath::Rasterizer;
    // Older content keeps drawing its text straight in, cut to the bounds of whatever clips it.
    const bool needsRasterizer = in.lmvVersion >= kRasterizedTextVersion &&
                                 (in.changesAlpha || (in.clipped && !in.clipRectangular));
    return needsRasterizer || in.blendLayersOpen ? EditTextPath::Rasterizer : EditTextPath::Direct;
}

bool changesAlpha(const ColorTransform& transform) {
    return transform.flags != 0 && (transform.channels.alpha.multiply != 256 || transform.channels.alpha.add != 0);
}

std::optional<SRECT> directTextClip(const SObject& node, const RColor* chain, const ClipRecords& clips, int32_t factor,
                                    const SRECT& bounds) {
    SRECT rect = bounds;
    for (const RColor* c = chain; c != nullptr && c != RColor::clipListEnd(); c = c->clipNext) {
        const ClipRecord* clip = clips.find(c);
        if (clip == nullptr || clip->source == nullptr) return std::nullopt;
        // A scroll rectangle is its node's; a mask clips the node it masks.
        const SObject* over = clip->kind == ClipSourceKind::ScrollRect ? clip->source
                              : clip->kind == ClipSourceKind::Mask     ? clip->source->maskPartner()
                                                                       : nullptr;
        if (over == nullptr || !isSelfOrAncestor(*over, node)) return std::nullopt;
        SRECT edges;
        addEdgeBounds(*clip, edges);
        // A clip without edges leaves nothing visible, so it empties the result. At factor 20 an
        // edge at 29 goes to pixel 1, one at 30 to pixel 2.
        rect = edges.isEmpty() ? SRECT{} : rectIntersection(rect, devicePixelsMostlyCovered(edges, factor));
        if (rect.isEmpty()) return SRECT{};
    }
    return rect;
}

}  // namespace lumio
