/*
 * Picks the scale-9 mapping a node's content is drawn under and measures the bounds that needs.
 * scale9MappingFor lays the node's own grid over the area from scale9ContentBounds, or falls back
 * on the mapping handed down from the parent. The result points either to the caller's out or to
 * the inherited mapping, so it is good only as long as that one lives.
 */
#include "display/walk/Scale9Context.h"

#include "base/geom/ContentQueries.h"
#include "base/geom/RectOps.h"
#include "base/geom/Scale9Mapping.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// The character kinds that take over the grid of the sprite they lie in.
constexpr int32_t kScale9ShapeKind = 0;
constexpr int32_t kScale9MorphKind = 7;

// Whether the node's matrices are float, as its content's version says.
class Scale9NodeVersion final : public ContentVersionQuery {
public:
    explicit Scale9NodeVersion(const SObject& node) : lmv8_(node.lmvVersion() >= 8) {}
    [[nodiscard]] bool isLmv8OrLater() const override { return lmv8_; }

private:
    bool lmv8_;
};

}  // namespace

bool hasScale9Grid(const SObject& node) { return !node.auxiliary().scale9Grid.isEmpty(); }

SRECT scale9ContentBounds(SObject& node, const NodeContentBounds& content) {
    SRECT bounds = content(node, MATRIX{});
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        // Children count one level deep: what lies in a grandchild does not widen the area.
        bounds = rectUnion(bounds, content(*child, child->matrix));
    }
    return bounds;
}

SRECT scale9MappedBounds(const Scale9Mapping& mapping, const SRECT& localBounds) {
    SRECT mapped;
    if (!localBounds.isEmpty()) mapping.mapRect(localBounds, mapped);
    return mapped;
}

const Scale9Mapping* scale9MappingFor(SObject& node, const MATRIX& parentMatrix, const Scale9Mapping* inherited,
                                      const NodeContentBounds& content, Scale9Mapping& out) {
    // For any other kind the inherited mapping ends here, so a sprite without a grid gets null
    // even when its parent lies under a mapping.
    if (inherited != nullptr && node.kind() != kScale9ShapeKind && node.kind() != kScale9MorphKind) inherited = nullptr;
    const SRECT& grid = node.auxiliary().scale9Grid;
    if (grid.isEmpty()) {
        if (inherited == nullptr) return nullptr;
        out = *inherited;
        MATRIX local = node.matrix;
        MATRIX pre = inherited->pre;
        MATRIX::concat(local, pre, out.pre);
        return &out;
    }
    const Scale9NodeVersion version(node);
    out.init(&version, parentMatrix);
    // By now out has been initialised even if compute fails, so callers must go by the returned
    // pointer and not by out.
    if (out.compute(grid, node.matrix, scale9ContentBounds(node, content), &version)) return &out;
    return inherited;
}

}  // namespace lumio
