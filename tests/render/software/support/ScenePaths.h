#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/software/REdgeList.h"

namespace lumio::test {

// A path in pixel coordinates: closed figures of lines and quadratic curves.
struct PathCommand {
    enum Kind { Move, Line, Quad } kind;
    double x, y;    // end point
    double cx, cy;  // control point of a quadratic
};

struct ScenePath {
    std::vector<PathCommand> commands;
    bool nonZero = false;

    ScenePath& moveTo(double x, double y);
    ScenePath& lineTo(double x, double y);
    ScenePath& quadTo(double cx, double cy, double x, double y);
    // The same path with every coordinate on the grid of the factor, as both renderers draw it.
    [[nodiscard]] ScenePath snapped(int32_t factor) const;
};


inline ScenePath& ScenePath::moveTo(double x, double y) {
    commands.push_back({PathCommand::Move, x, y, 0, 0});
    return *this;
}

inline ScenePath& ScenePath::lineTo(double x, double y) {
    commands.push_back({PathCommand::Line, x, y, 0, 0});
    return *this;
}

inline ScenePath& ScenePath::quadTo(double cx, double cy, double x, double y) {
    commands.push_back({PathCommand::Quad, x, y, cx, cy});
    return *this;
}

inline ScenePath ScenePath::snapped(int32_t factor) const {
    ScenePath out = *this;
    const auto snap = [factor](double v) { return std::nearbyint(v * factor) / factor; };
    for (PathCommand& c : out.commands) {
        c.x = snap(c.x);
        c.y = snap(c.y);
        c.cx = snap(c.cx);
        c.cy = snap(c.cy);
    }
    return out;
}

// Adds the path's closed figures as edges in subpixel units of the factor.
inline void addPathEdges(const ScenePath& path, int32_t factor, RColor* fill, REdgeList& edges) {
    const auto at = [factor](double x, double y) {
        return SPOINT{static_cast<int32_t>(std::nearbyint(x * factor)), static_cast<int32_t>(std::nearbyint(y * factor))};
    };
    const EdgeRule rule = path.nonZero ? EdgeRule::NonZero : EdgeRule::EvenOdd;
    SPOINT start{}, pen{};
    const auto close = [&] {
        if (!(pen == start)) edges.addLine(pen, start, fill, nullptr, rule);
    };
    for (const PathCommand& c : path.commands) {
        const SPOINT to = at(c.x, c.y);
        switch (c.kind) {
            case PathCommand::Move:
                close();
                start = to;
                break;
            case PathCommand::Line:
                edges.addLine(pen, to, fill, nullptr, rule);
                break;
            case PathCommand::Quad:
                edges.addCurve(makeCurve(pen, at(c.cx, c.cy), to), fill, nullptr, rule);
                break;
        }
        pen = to;
    }
    close();
}

// Shapes the scene tests draw.
inline ScenePath polygonPath(const std::vector<std::pair<double, double>>& points) {
    ScenePath path;
    path.moveTo(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].first, points[i].second);
    return path;
}

inline ScenePath starPath(double cx, double cy, double outer, int points, bool nonZero) {
    // A star drawn as one self-crossing figure: the centre overlaps twice, which tells the rules apart.
    ScenePath path;
    path.nonZero = nonZero;
    for (int i = 0; i < points; ++i) {
        const double angle = -M_PI / 2 + 2 * M_PI * (i * 2 % points) / points;
        const double x = cx + outer * std::cos(angle), y = cy + outer * std::sin(angle);
        if (i == 0) {
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
    }
    return path;
}

inline ScenePath ellipsePath(double cx, double cy, double rx, double ry) {
    // Eight quadratic arcs.
    ScenePath path;
    path.moveTo(cx + rx, cy);
    for (int i = 0; i < 8; ++i) {
        const double a0 = M_PI / 4 * i, a1 = M_PI / 4 * (i + 1), mid = (a0 + a1) / 2;
        const double r = 1.0 / std::cos(M_PI / 8);
        path.quadTo(cx + rx * r * std::cos(mid), cy + ry * r * std::sin(mid), cx + rx * std::cos(a1), cy + ry * std::sin(a1));
    }
    return path;
}

}  // namespace lumio::test
