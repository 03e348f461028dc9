/*
 * Chooses a node's update label by the cheapest tests first, asking the content source for bounds
 * only when those leave it open.
 */
#include "display/render/RenderSpans.h"

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/render/RenderContentSource.h"
#include "display/walk/ClipContext.h"

namespace lumio {

const char* updateSpanLabel(SObject& node, const ClipContext& own, const SRECT& area, RenderContentSource& content) {
    if (node.kind() == SObject::kTextLineKind) return kUpdateTextLineSpan;
    if (own.scale9 == nullptr || rectIntersection(node.drawnBounds, area).isEmpty()) return kUpdateObjectSpan;
    const SRECT plain = content.transformedBounds(node, own.matrix);
    // With an area spanning x 0 to 100, drawn bounds 90 to 120 and plain bounds 110 to 140 give
    // the scale-9 label.
    return rectIntersection(plain, area).isEmpty() ? kUpdateScale9ObjectSpan : kUpdateObjectSpan;
}

}  // namespace lumio
