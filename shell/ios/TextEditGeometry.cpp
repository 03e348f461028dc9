/*
 * Turns a field's stage rectangle into the native editor's frame, and an editor's scroll back into
 * a field line. fieldFrame's answer goes into EditorPlacementInput, which placeEditor and
 * multiLineMargins both read through the same gutterShift. Nothing here keeps state.
 */
#include "shell/ios/TextEditGeometry.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"

namespace ios {

namespace {

int32_t scaledEdge(int32_t edge, const FieldFrameScale& scale) {
    if (scale.fullScreenFactor) return lumio::saturatingTruncate(edge * std::trunc(*scale.fullScreenFactor));
    return lumio::saturatingTruncate(edge / scale.screenScale);
}

// How the field's left margin and its gutter move the editor's text (points).
struct GutterShift {
    double indent;  // the left margin in points (before the screen scale)
    double dx;
    double dy;
};

GutterShift gutterShift(const EditorPlacementInput& input) {
    const double s = input.screenScale;
    // A gutter of 2 shifts nothing; a gutter of 4 at screen scale 2 gives -1. A 40-twip margin at
    // scaleX 1 indents by 2.
    return {input.scaleX * input.leftMarginTwips / 20, -(input.gutterX - 2) / s, -(input.gutterY - 2) / s};
}

}  // namespace

EditorFrame twipsToPoints(const lumio::SRECT& twips, double scaleX, double scaleY) {
    // Sizes are differences of truncated edges, so rectangles sharing an edge still meet: edges 30
    // and 70 give 1 and 3, width 2.
    const double x = scaleX * (twips.xmin / 20);
    const double y = scaleY * (twips.ymin / 20);
    return {x, y, scaleX * (twips.xmax / 20) - x, scaleY * (twips.ymax / 20) - y};
}

EditorFrame fieldFrame(const lumio::SRECT& stageTwips, const FieldFrameScale& scale) {
    const lumio::SRECT edges{scaledEdge(stageTwips.xmin, scale), scaledEdge(stageTwips.xmax, scale),
                             scaledEdge(stageTwips.ymin, scale), scaledEdge(stageTwips.ymax, scale)};
    if (scale.apiVersion >= 8) return twipsToPoints(edges, scale.scaleX, scale.scaleY);
    // Subtracting as doubles keeps saturated edges from overflowing int32_t.
    return {static_cast<double>(edges.xmin), static_cast<double>(edges.ymin),
            static_cast<double>(edges.xmax) - edges.xmin, static_cast<double>(edges.ymax) - edges.ymin};
}

EditorFrame placeEditor(const EditorPlacementInput& input) {
    const EditorFrame& r = input.frame;
    if (input.multiline) return r;
    const double s = input.screenScale;
    const bool highDensity = s > 1;
    const GutterShift shift = gutterShift(input);
    const double m = (highDensity ? -1 : -2) + shift.dx - shift.indent / s;
    const double o = (highDensity ? 0.2 : -1) + shift.dy;
    // The right and bottom edges stay put: m = -2 moves the left edge right by 2 and narrows the
    // frame by 2.
    return {r.x - m, r.y - o, r.width + m, r.height + o};
}

EditorMargins multiLineMargins(const EditorPlacementInput& input) {
    const double s = input.screenScale;
    const bool highDensity = s > 1;
    const GutterShift shift = gutterShift(input);
    using Alignment = host::HostTextEditor::Alignment;
    const double alignmentShift = input.alignment == Alignment::kCenter  ? (highDensity ? -3.0 : 4.0)
                                  : input.alignment == Alignment::kRight ? (highDensity ? -4.5 : 8.0)
                                                                         : 0.0;
    // With gutter 2, no indent and left alignment, the left margin is 0 at high density and -1
    // otherwise.
    return {(highDensity ? 7 : 6) + alignmentShift + shift.dx - shift.indent / s - 3.5 * input.gutterX,
            (highDensity ? 8.5 : 7) + shift.dy};
}

std::optional<int32_t> fieldScrollFor(double scrolled, double lineHeight, int32_t maxScroll) {
    // Written negated so that a NaN height is refused too.
    if (!(lineHeight >= 1)) return std::nullopt;
    // Rounded half away from zero, so that a scroll handed in as whole lines comes back as the same.
    const int32_t line = lumio::saturatingTruncate(std::round(scrolled / lineHeight));
    // The inner max keeps the bounds ordered, which std::clamp requires, when maxScroll is
    // negative.
    return std::clamp(line, 0, std::max(maxScroll, 0));
}

}  // namespace ios
