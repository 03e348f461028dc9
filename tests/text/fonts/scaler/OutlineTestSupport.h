#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/fonts/scaler/GlyphPath.h"

namespace lumio::fonts::testing {

// An outline as FreeType lays it out: points, their on-curve (1) or cubic-control (2) flags and
// the index of each contour's last point.
struct FlatOutline {
    std::vector<int64_t> x, y;
    std::vector<int> flags;
    std::vector<int> contourEnds;
};

// Our recorded path as contours of points; `convert` maps a 16.16 coordinate to the compared
// unit. A contour's closing point that repeats its first on-curve point is dropped, as FreeType
// does.
inline FlatOutline flattenPath(const GlyphPath& path, const std::function<int64_t(int32_t)>& convert) {
    FlatOutline out;
    auto closeContour = [&out](size_t start) {
        if (out.x.size() <= start) return;
        size_t last = out.x.size() - 1;
        if (last > start && out.flags[last] == 1 && out.x[last] == out.x[start] && out.y[last] == out.y[start]) {
            out.x.pop_back();
            out.y.pop_back();
            out.flags.pop_back();
        }
        out.contourEnds.push_back(static_cast<int>(out.x.size()) - 1);
    };
    size_t contourStart = 0;
    bool open = false;
    for (uint32_t i = 0; i < path.intCount;) {
        const int32_t kind = path.data[i++];
        const int points = kind == 1 || kind == 2 ? 1 : kind == 3 ? 2 : 3;
        if (kind == 1) {
            if (open) closeContour(contourStart);
            contourStart = out.x.size();
            open = true;
        }
        for (int p = 0; p < points; ++p) {
            out.x.push_back(convert(path.data[i]));
            out.y.push_back(convert(path.data[i + 1]));
            out.flags.push_back(p == points - 1 ? 1 : 2);
            i += 2;
        }
    }
    if (open) closeContour(contourStart);
    return out;
}

inline FlatOutline fromFreeType(const FT_Outline& outline, const std::function<int64_t(FT_Pos)>& convert) {
    FlatOutline out;
    for (int i = 0; i < outline.n_points; ++i) {
        out.x.push_back(convert(outline.points[i].x));
        out.y.push_back(convert(outline.points[i].y));
        const int tag = FT_CURVE_TAG(outline.tags[i]);
        out.flags.push_back(tag == FT_CURVE_TAG_ON ? 1 : 2);
    }
    for (int c = 0; c < outline.n_contours; ++c) out.contourEnds.push_back(outline.contours[c]);
    return out;
}

// The first difference between two outlines within a tolerance, or an empty text.
inline std::string outlineDifference(const FlatOutline& ours, const FlatOutline& theirs, int64_t tolerance) {
    if (ours.contourEnds != theirs.contourEnds) {
        return "contour ends differ (" + std::to_string(ours.contourEnds.size()) + " vs " +
               std::to_string(theirs.contourEnds.size()) + " contours, " + std::to_string(ours.x.size()) + " vs " +
               std::to_string(theirs.x.size()) + " points)";
    }
    for (size_t i = 0; i < ours.x.size(); ++i) {
        if (ours.flags[i] != theirs.flags[i]) return "flag of point " + std::to_string(i);
        if (std::llabs(ours.x[i] - theirs.x[i]) > tolerance || std::llabs(ours.y[i] - theirs.y[i]) > tolerance) {
            return "point " + std::to_string(i) + ": (" + std::to_string(ours.x[i]) + ", " + std::to_string(ours.y[i]) +
                   ") vs (" + std::to_string(theirs.x[i]) + ", " + std::to_string(theirs.y[i]) + ")";
        }
    }
    return {};
}

}  // namespace lumio::fonts::testing
