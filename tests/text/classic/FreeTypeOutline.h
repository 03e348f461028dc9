#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <utility>

#include "text/classic/GlyphOutline.h"

namespace lumio::classic {

// A TrueType outline as FreeType reads it unscaled, in a 1024-unit em, with the implied on-curve
// points between consecutive conic controls made explicit; bounds from its control box.
inline GlyphOutline glyphOutlineFromFreeType(const FT_Outline& source, FT_UShort unitsPerEm) {
    GlyphOutline outline;
    const float unit = 1024.0f / static_cast<float>(unitsPerEm);
    auto at = [&](int i) { return std::pair{source.points[i].x * unit, source.points[i].y * unit}; };
    auto on = [&](int i) { return FT_CURVE_TAG(source.tags[i]) == FT_CURVE_TAG_ON; };
    int first = 0;
    for (int c = 0; c < source.n_contours; ++c) {
        const int last = source.contours[c];
        const int count = last - first + 1;
        // Start at an on-curve point (the fonts measured have one in every contour).
        int start = first;
        while (!on(start) && start < last) ++start;
        auto [sx, sy] = at(start);
        outline.points.push_back({OutlineCommand::MoveTo, sx, sy});
        bool pending = false;
        float px = 0, py = 0;
        for (int k = 1; k <= count; ++k) {
            const int i = first + (start - first + k) % count;
            auto [x, y] = at(i);
            if (on(i)) {
                outline.points.push_back(pending ? OutlinePoint{OutlineCommand::QuadTo, x, y, px, py}
                                                 : OutlinePoint{OutlineCommand::LineTo, x, y});
                pending = false;
            } else {
                if (pending) outline.points.push_back({OutlineCommand::QuadTo, (px + x) / 2, (py + y) / 2, px, py});
                px = x;
                py = y;
                pending = true;
            }
        }
        first = last + 1;
    }
    outline.contourCount = source.n_contours;
    FT_BBox box;
    FT_Outline_Get_CBox(&source, &box);
    outline.xmin = box.xMin * unit;
    outline.ymin = box.yMin * unit;
    outline.xmax = box.xMax * unit;
    outline.ymax = box.yMax * unit;
    return outline;
}

}  // namespace lumio::classic
