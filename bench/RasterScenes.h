#pragma once
// The raster benchmark's scenes at 1024 x 768, shared with the image-hash program that checks a
// change of the rasteriser paints them as before: polygons and stars, 1,000 random curved shapes,
// 50 stroked polylines, a full-screen gradient and a rotated bilinear bitmap.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "display/paths/EdgeSink.h"
#include "display/paths/StrokeBuilder.h"
#include "render/software/BitmapFill.h"
#include "render/software/GradientFill.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio::test {

constexpr int32_t kSceneWidth = 1024, kSceneHeight = 768;

inline std::vector<FilledPath> polygonScene() {
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 12; ++i) {
        const double x = 60 + 80 * i, y = 100 + 40 * (i % 5);
        shapes.push_back({polygonPath({{x, y}, {x + 300, y + 80}, {x + 120, y + 420}, {x - 40, y + 260}}), 0xff2000c0u + 0x100000u * i});
        shapes.push_back({starPath(x + 100, y + 300, 180, 7, i % 2 == 0), 0xc0c00020u + 0x0a0000u * i});
    }
    return shapes;
}

inline std::vector<FilledPath> curvedShapes() {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(0, kSceneWidth), y(0, kSceneHeight), r(4, 60);
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 1000; ++i) {
        ScenePath path;
        const double cx = x(random), cy = y(random);
        path.moveTo(cx + r(random), cy);
        path.quadTo(cx + r(random), cy + r(random), cx, cy + r(random));
        path.quadTo(cx - r(random), cy + r(random), cx - r(random), cy);
        path.quadTo(cx - r(random), cy - r(random), cx, cy - r(random));
        path.quadTo(cx + r(random), cy - r(random), cx + r(random), cy);
        shapes.push_back({path, 0x80000000u | (static_cast<uint32_t>(random()) & 0xff00ff)});
    }
    return shapes;
}

// 50 random polylines of 12 points each, 3 pixels wide, with round caps and joints.
struct Polyline {
    std::vector<std::pair<double, double>> points;
    uint32_t color;
};
inline std::vector<Polyline> polylines() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kSceneWidth), y(0, kSceneHeight), step(-80, 80);
    std::vector<Polyline> lines;
    for (int i = 0; i < 50; ++i) {
        Polyline line{{{x(random), y(random)}}, 0xff000000u | (static_cast<uint32_t>(random()) & 0xffffff)};
        for (int k = 1; k < 12; ++k) {
            line.points.push_back({std::clamp(line.points.back().first + step(random), 0.0, double{kSceneWidth}),
                                   std::clamp(line.points.back().second + step(random), 0.0, double{kSceneHeight})});
        }
        lines.push_back(line);
    }
    return lines;
}
constexpr double kPolylineWidth = 3;

// The stroke builder's outline edges into one shape's edge list, by the non-zero rule.
struct StrokeEdgeSink : EdgeSink {
    REdgeList& list;
    explicit StrokeEdgeSink(REdgeList& target) : list(target) {}
    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override {
        list.addCurve(curve, style.fill0, style.fill1, EdgeRule::NonZero);
    }
};

// The outline of a stroked polyline in subpixels of the factor, as edges of `fill`.
inline void addPolylineEdges(const Polyline& line, int32_t factor, RColor* fill, REdgeList& edges) {
    const auto device = [factor](const std::pair<double, double>& p) {
        return SPOINT{static_cast<int32_t>(p.first * factor), static_cast<int32_t>(p.second * factor)};
    };
    StrokeEdgeSink sink(edges);
    StrokeBuilder stroke(sink, {.factor = factor}, line_flags::kJointRound, 10 * 256);
    stroke.setFill(fill);
    stroke.beginStroke(static_cast<int32_t>(kPolylineWidth * factor));
    for (size_t k = 1; k < line.points.size(); ++k) stroke.addCurve(curveFromLine(device(line.points[k - 1]), device(line.points[k])));
    stroke.endStroke();
}

// A fill over the whole target, bounded by the target's sides.
inline void paintFullScreen(RColor& fill, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    Rasterizer rasterizer(host);
    rasterizer.setTarget(&surface, nullptr, factor);
    rasterizer.setBitmapFlags(kBitmapFlagSmoothingAllowed);
    rasterizer.reset();
    fill.releaseCache();
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    edges.addLine({0, 0}, {0, surface.height() * factor}, &fill);
    edges.addLine({surface.width() * factor, 0}, {surface.width() * factor, surface.height() * factor}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
}

// The gradient square scaled to 1638 pixels across, rotated 30 degrees and centred at (512, 384).
inline MATRIX gradientMatrix() { return fixedPlacement(0.05, 0.05, 30, 512, 384); }

// A radial gradient of three stops, reflected, over the whole scene.
inline void setSceneGradient(RColor& fill) {
    GradientStops stops;
    stops.count = 3;
    stops.ratios = {0, 120, 255};
    stops.colors = {0xffff0000, 0xff00ff00, 0xff0000ff};
    fill.setGradient(ColorTransform{}, false, kSpreadReflect, 64, gradientMatrix(), stops);
    fill.data<GradientFill>().inverse = gradientDeviceInverse(gradientMatrix());
}

// A 256 x 256 bitmap of scattered colours.
inline std::shared_ptr<BitmapStore> sceneBitmap() {
    std::vector<uint32_t> argb(256 * 256);
    for (uint32_t i = 0; i < argb.size(); ++i) argb[i] = 0xff000000u | (i * 2654435761u >> 8);
    return BitmapStore::fromArgb(256, 256, argb.data(), false);
}

// The bitmap enlarged 3.3 times, rotated 25 degrees and placed with its corner at (300, -200).
inline MATRIX bitmapMatrix() { return fixedPlacement(3.3, 3.3, 25, 300, -200); }

// The bitmap enlarged, rotated and smoothed, repeating unless clipped.
inline void setSceneBitmap(RColor& fill, std::shared_ptr<BitmapStore> bitmap, bool clipped = false) {
    fill.setBitmap(nullptr, std::move(bitmap), bitmapMatrix(), clipped, true);
    fill.data<BitmapFill>().inverse = bitmapDeviceInverse(bitmapMatrix());
}

}  // namespace lumio::test
