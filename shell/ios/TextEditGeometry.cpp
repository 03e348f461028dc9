#include "shell/ios/TextEditGeometry.h"

#include <cmath>

#include "display/geom/SaturatingConversion.h"

namespace ios {

namespace {

int32_t scaledEdge(int32_t edge, const FieldFrameScale& scale) {
    if (scale.fullScreenFactor) return lumio::saturatingTruncate(edge * std::trunc(*scale.fullScreenFactor));
    return lumio::saturatingTruncate(edge / scale.screenScale);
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

EditorFrame placeEditor(const EditorPlacementInput& input) {
    const EditorFrame& r = input.frame;
    if (input.multiline) return r;
    const double s = input.screenScale;
    const bool highDensity = s > 1;
    const double indent = input.scaleX * input.leftMarginTwips / 20;
    const double m = (highDensity ? -1 : -2) - (input.gutterX - 2) / s - indent / s;
    const double o = (highDensity ? 0.2 : -1) - (input.gutterY - 2) / s;
    return {r.x - m, r.y - o, r.width + m, r.height + o};
}

}  // namespace ios
