/*
 * Measures a subtree by recursing from a node downward, and combines colour transforms along the
 * path from the root to a node.
 */
#include "display/render/NodeBounds.h"

#include <optional>
#include <vector>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/render/RenderContentSource.h"
#include "display/walk/ScrollRectClip.h"

namespace lumio {

SRECT boundsUnder(RenderContentSource& content, SObject& node, const MATRIX& start, const ChildBoundsInParent& inParent) {
    // A scrolled node measures as what its rectangle shows; nothing below it is visited.
    if (const std::optional<SRECT> shown = scrollRectShownArea(node)) return start.transformRect(*shown);
    SRECT bounds = content.transformedBounds(node, start);
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        // Bounds from inParent are already in this node's content space, so start alone maps them,
        // without the child's own matrix.
        if (const std::optional<SRECT> given = inParent ? inParent(*child) : std::nullopt) {
            bounds = rectUnion(bounds, start.transformRect(*given));
            continue;
        }
        bounds = rectUnion(bounds, boundsUnder(content, *child, childContentMatrix(*child, start), inParent));
    }
    return bounds;
}

ColorTransform concatenatedColorTransform(const SObject& node) {
    std::vector<const SObject*> chain;
    for (const SObject* n = &node; n != nullptr; n = n->parent()) chain.push_back(n);
    ColorTransform combined;
    // The chain was gathered from the node up to the root, so it is read backwards: each step
    // takes the ancestors' result first and the next lower node's transform second.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        combined = combineColorTransforms(combined, (*it)->auxiliary().colorTransform);
    }
    return combined;
}

}  // namespace lumio
