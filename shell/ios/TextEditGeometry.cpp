#include "shell/ios/TextEditGeometry.h"

#include <cmath>

#include "display/geom/SaturatingConversion.h"

namespace ios {

namespace {

// The narrowest single-line editor that still has room for its clear button, in points.
constexpr double kClearButtonMinWidth = 80;

int32_t scaledEdge(int32_t edge, const FieldFrameScale& scale) {
    if (scale.fullScreenFactor) return lumio::saturatingTruncate(edge * std::trunc(*scale.fullScreenFactor));
    return lumio::saturatingTruncate(edge / scale.screenScale);
}

// The alignment's shift of the multi-line editor's text, in points.
double alignmentShift(int32_t alignment, bool highDensity) {
    if (alignment == 2) return highDensity ? -3.0 : 4.0;
    if (alignment == 1) return highDensity ? -4.5 : 8.0;
    return 0;
}

}  // namespace

EditorFrame twipsToPoints(const lumio::SRECT& twips, double scaleX, double scaleY) {
    const double x = scaleX * (twips.xmin / 20);
    const double y = scaleY * (twips.ymin / 20);
    return {x, y, scaleX * (twips.xmax / 20) - x, scaleY * (twips.ymax / 20) - y};
}

EditorFrame fieldFrame(const lumio::SRECT& stageTwips, const FieldFrameScale& scale) {
    const lumio::SRECT edges{scaledEdge(stageTwips.xmin, scale), scaledEdge(stageTwips.xmax, scale),
                             scaledEdge(stageTwips.ymin, scale), scaledEdge(stageTwips.ymax, scale)};
    if (scale.apiVersion >= 8) return twipsToPoints(edges, scale.scaleX, scale.scaleY);
    return {static_cast<double>(edges.xmin), static_cast<double>(edges.ymin),
            static_cast<double>(edges.xmax) - edges.xmin, static_cast<double>(edges.ymax) - edges.ymin};
}

EditorPlacement placeEditor(const EditorPlacementInput& input) {
    const double s = input.screenScale;
    const bool highDensity = s > 1;
    const double indent = input.scaleX * input.leftMarginTwips / 20;
    const double dx = -(input.gutterX - 2) / s;
    const double dy = -(input.gutterY - 2) / s;
    const EditorFrame& r = input.frame;
    EditorPlacement placement;
    if (input.multiline) {
        placement.frame = r;
        placement.contentLeft = (highDensity ? 7 : 6) + alignmentShift(input.alignment, highDensity) + dx - indent / s -
                                3.5 * input.gutterX;
        placement.contentTop = (highDensity ? 8.5 : 7) + dy;
        return placement;
    }
    const double m = (highDensity ? -1 : -2) + dx - indent / s;
    const double o = (highDensity ? 0.2 : -1) + dy;
    placement.frame = {r.x - m, r.y - o, r.width + m, r.height + o};
    placement.clearButton = r.width + m >= kClearButtonMinWidth;
    return placement;
}

}  // namespace ios
