#include "display/render/SolidRectangles.h"

#include <algorithm>

#include "display/drawing/RectangleEdges.h"
#include "render/software/RColor.h"
#include "render/software/REdge.h"

namespace lumio {

namespace {

// The one fill an edge bounds: its first, or, by the rule that toggles both its sides, whichever
// side holds one; none when it bounds two.
RColor* soleFill(const REdge& e) {
    if (e.fill2 == nullptr) return e.fill1;
    return e.rule == EdgeRule::ToggleBoth && e.fill1 == nullptr ? e.fill2 : nullptr;
}

// The rectangle a pair of edges fills with one solid fill, or none.
std::optional<SolidRectangle> solidPair(const REdge& a, const REdge& b) {
    const std::optional<SRECT> rect = verticalEdgePairRect(a, b);
    if (!rect || rect->xmin == rect->xmax || rect->ymin == rect->ymax) return std::nullopt;
    RColor* fill = soleFill(a);
    if (fill == nullptr || fill != soleFill(b) || fill->kind != FillKind::Solid || a.rule != b.rule)
        return std::nullopt;
    // Two non-zero edges running the same way leave the fill on past the second.
    if (a.rule == EdgeRule::NonZero && a.direction == b.direction) return std::nullopt;
    return SolidRectangle{*rect, fill};
}

}  // namespace

std::optional<std::vector<SolidRectangle>> solidRectanglesOf(const REdge* first) {
    std::vector<SolidRectangle> rectangles;
    for (const REdge* a = first; a != nullptr; a = a->next->next) {
        const REdge* b = a->next;
        if (b == nullptr || rectangles.size() == static_cast<size_t>(kMaxSolidRectangles)) return std::nullopt;
        const std::optional<SolidRectangle> pair = solidPair(*a, *b);
        if (!pair) return std::nullopt;
        const bool shared = std::any_of(rectangles.begin(), rectangles.end(),
                                        [&pair](const SolidRectangle& r) { return r.fill == pair->fill; });
        if (shared) return std::nullopt;
        rectangles.push_back(*pair);
    }
    if (rectangles.empty()) return std::nullopt;
    return rectangles;
}

}  // namespace lumio
