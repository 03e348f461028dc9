#include <gtest/gtest.h>

#if defined(LUMIO_HAVE_CAIRO)

#include <cairo.h>

#include <cmath>
#include <vector>

#include "display/paths/StrokeBuilder.h"
#include "tests/display/paths/CoverageSampler.h"
#include "tests/display/paths/OutlineRecorder.h"

namespace lumio {
namespace {

using testing::CoverageSampler;
using testing::OutlineRecorder;
namespace lf = line_flags;

constexpr int kStrokeCanvasSize = 64;
// Our side strokes in units of 1/16 pixel; the sampler takes 16×16 points per pixel.
constexpr int kUnits = 16;
constexpr int kSamples = 16;

struct Segment {
    // A line when control is absent, else a quadratic.
    double x, y;
    bool curve = false;
    double cx = 0, cy = 0;
};

struct Scene {
    // Curves are offset by carrying the curve's shape onto the offset end points, which bends
    // away from the true parallel curve in tight turns: those scenes get wider bounds.
    bool curved;
    const char* name;
    double startX, startY;
    std::vector<Segment> segments;
    double width;
    uint16_t flags;
    double miterLimit;
};

std::vector<double> strokeWithCairo(const Scene& scene) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kStrokeCanvasSize, kStrokeCanvasSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, scene.width);
    const uint16_t joint = scene.flags & lf::kJointMask;
    cairo_set_line_join(cr, joint == lf::kJointMiter ? CAIRO_LINE_JOIN_MITER
                            : joint == lf::kJointBevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_ROUND);
    const uint16_t cap = (scene.flags & lf::kEndCapMask) >> 8;
    cairo_set_line_cap(cr, cap == 1 ? CAIRO_LINE_CAP_BUTT : cap == 2 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    cairo_set_miter_limit(cr, scene.miterLimit);
    cairo_move_to(cr, scene.startX, scene.startY);
    double px = scene.startX, py = scene.startY;
    for (const Segment& s : scene.segments) {
        if (s.curve) {
            // The quadratic as its exact cubic.
            cairo_curve_to(cr, px + 2.0 / 3 * (s.cx - px), py + 2.0 / 3 * (s.cy - py), s.x + 2.0 / 3 * (s.cx - s.x),
                           s.y + 2.0 / 3 * (s.cy - s.y), s.x, s.y);
        } else {
            cairo_line_to(cr, s.x, s.y);
        }
        px = s.x;
        py = s.y;
    }
    if (px == scene.startX && py == scene.startY && scene.segments.size() > 1) cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    std::vector<double> coverage(kStrokeCanvasSize * kStrokeCanvasSize);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kStrokeCanvasSize; ++y) {
        for (int x = 0; x < kStrokeCanvasSize; ++x) coverage[y * kStrokeCanvasSize + x] = pixels[y * stride + x] / 255.0;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return coverage;
}

std::vector<double> strokeWithBuilder(const Scene& scene) {
    OutlineRecorder outline;
    StrokeBuilder builder(outline, {}, scene.flags, static_cast<uint16_t>(std::lround(scene.miterLimit * 256)));
    builder.beginStroke(static_cast<int32_t>(std::lround(scene.width * kUnits)));
    auto units = [](double v) { return static_cast<int32_t>(std::lround(v * kUnits)); };
    SPOINT pen{units(scene.startX), units(scene.startY)};
    for (const Segment& s : scene.segments) {
        const SPOINT to{units(s.x), units(s.y)};
        builder.addCurve(s.curve ? makeCurve(pen, {units(s.cx), units(s.cy)}, to) : curveFromLine(pen, to));
        pen = to;
    }
    builder.endStroke();
    std::vector<QuadCurve> curves;
    for (const auto& edge : outline.edges) curves.push_back(edge.curve);
    return CoverageSampler(curves, kUnits).coverage(kStrokeCanvasSize, kStrokeCanvasSize, kSamples);
}


// Miter limits stay above every corner's ratio: past it the builder cuts the tip where cairo
// bevels, which the unit tests check on their own.
const Scene kScenes[] = {
    {false, "zigzag, round caps and joints", 8, 50, {{20, 12}, {34, 48}, {50, 14}}, 6, lf::kJointRound, 10},
    {false, "zigzag, square caps, bevel joints", 8, 50, {{20, 12}, {34, 48}, {50, 14}}, 6, lf::kJointBevel | lf::kCapsSquare, 10},
    {false, "zigzag, no caps, miter joints", 8, 50, {{20, 12}, {34, 48}, {50, 14}}, 5, lf::kJointMiter | lf::kCapsNone, 10},
    {false, "closed triangle, miter joints", 12, 52, {{52, 52}, {32, 10}, {12, 52}}, 4, lf::kJointMiter, 10},
    {false, "closed square off the grid, round joints", 10.3, 10.6, {{50.3, 10.6}, {50.3, 50.6}, {10.3, 50.6}, {10.3, 10.6}}, 7,
     lf::kJointRound, 10},
    {true, "curve, round caps", 6, 56, {{58, 50, true, 20, -20}}, 8, 0, 10},
    {true, "curve then line, square caps, bevel", 6, 30, {{40, 30, true, 23, 0}, {58, 58}}, 6, lf::kJointBevel | lf::kCapsSquare, 10},
    {false, "round dot", 32, 32, {{32, 32}}, 12, 0, 10},
};

TEST(StrokeAgainstCairo, CoverageOfEveryCapAndJoint) {
    for (const Scene& scene : kScenes) {
        const std::vector<double> ours = strokeWithBuilder(scene);
        const std::vector<double> theirs = strokeWithCairo(scene);
        double ourArea = 0, theirArea = 0, worst = 0;
        int interiorMismatches = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            ourArea += ours[i];
            theirArea += theirs[i];
            worst = std::max(worst, std::fabs(ours[i] - theirs[i]));
            // A pixel cairo covers fully or not at all is the same on our side.
            if ((theirs[i] == 1.0 && ours[i] < 0.97) || (theirs[i] == 0.0 && ours[i] > 0.03)) ++interiorMismatches;
        }
        EXPECT_GT(theirArea, 20.0) << scene.name;
        // Outline points are whole sixteenths of a pixel and normals are rounded: the area stays
        // within 1% (1.5% for curves), every pixel within 0.1 (0.25), and no pixel flips.
        EXPECT_NEAR(ourArea, theirArea, theirArea * (scene.curved ? 0.015 : 0.01)) << scene.name;
        EXPECT_LE(worst, scene.curved ? 0.25 : 0.1) << scene.name;
        EXPECT_LE(interiorMismatches, scene.curved ? 1 : 0) << scene.name;
    }
}

}  // namespace
}  // namespace lumio

#endif
