// Scenes painted by the rasteriser and by cairo from the same paths, compared pixel by pixel.
#include <gtest/gtest.h>

#if LUMIO_HAVE_CAIRO

#include <string>

#include "support/CairoOracle.h"

namespace lumio::test {
namespace {

struct Scene {
    std::string name;
    std::vector<FilledPath> shapes;
    std::optional<uint32_t> background;  // the 32-bit premultiplied form needs none
    // Shapes thinner than a pixel have two edges in one pixel, each off by up to half a subpixel, and
    // the reference's own sampling misses more than the area bound.
    int32_t edgesPerPixel = 1;
    bool checkArea = true;
};

// cairo samples 15 rows per pixel: its own edge pixels may be off by up to 255 / 30.
constexpr int32_t kReferenceEdgeError = 9;

// The colours carry no green, which the covered-area measure reads.
std::vector<Scene> scenes() {
    ScenePath ring = ellipsePath(40, 40, 34, 28);
    const ScenePath hole = ellipsePath(40, 40, 16, 12);
    ring.commands.insert(ring.commands.end(), hole.commands.begin(), hole.commands.end());
    // Four pairs of shapes side by side (pair i from x = 20i + 1 to 20i + 19): in each, the slanted
    // tops of a shape tall on the left and of one tall on the right cross at y = 38, each moving
    // 4.5 pixels a row, and the upright edges between the pairs stay in order. The walk of the
    // first subpixel row past y = 38 thus finds four separate swaps of neighbouring edges. A sort
    // started at the last swap instead of the first would leave the pairs left of it crossed the
    // wrong way on the rows after (the leftmost pair for three rows), painting the pixels between
    // their slanted edges with the wrong stack of fills.
    ScenePath tallLeft, tallRight;
    for (int32_t i = 0; i < 4; ++i) {
        const double x0 = 20 * i + 1, x1 = x0 + 18;
        tallLeft.moveTo(x0, 36).lineTo(x1, 40).lineTo(x1, 60).lineTo(x0, 60).lineTo(x0, 36);
        tallRight.moveTo(x1, 36).lineTo(x1, 60).lineTo(x0, 60).lineTo(x0, 40).lineTo(x1, 36);
    }
    return {
        {"triangle", {{polygonPath({{10.3, 5.7}, {74.2, 20.1}, {30.5, 72.9}}), 0xffc00080}}, std::nullopt},
        {"concave polygon",
         {{polygonPath({{4, 4}, {76, 10}, {40, 30}, {70, 74}, {8, 60}, {20, 36}}), 0xff3000f0}},
         std::nullopt},
        {"star even-odd", {{starPath(40, 40, 36, 5, false), 0xffe00010}}, std::nullopt},
        {"star non-zero", {{starPath(40, 40, 36, 5, true), 0xffe00010}}, std::nullopt},
        {"ellipse of curves", {{ellipsePath(40, 38, 35, 22), 0xff800060}}, std::nullopt},
        {"ring with a hole", {{ring, 0xff2000a0}}, std::nullopt},
        {"sliver", {{polygonPath({{3, 10}, {77, 14}, {3, 11.2}}), 0xffff00ff}}, std::nullopt, 2, false},
        {"rectangle on the grid", {{polygonPath({{8, 8}, {56, 8}, {56, 40}, {8, 40}}), 0xff4000c0}}, std::nullopt},
        {"rectangle off the grid",
         {{polygonPath({{8.3, 8.6}, {56.45, 8.6}, {56.45, 40.2}, {8.3, 40.2}}), 0xff4000c0}},
         std::nullopt},
        {"overlapping translucent shapes",
         {{ellipsePath(30, 40, 26, 30), 0xffa00020}, {polygonPath({{20, 10}, {76, 30}, {36, 76}}), 0x80200090}},
         0xffffff},
        {"neighbour swaps in one row", {{tallLeft, 0xffe00020}, {tallRight, 0x800000e0}}, 0xffffff},
    };
}

TEST(RasterizerScenesTest, MatchCairoAtEveryFactorAndFormat) {
    for (const Scene& scene : scenes()) {
        for (const uint32_t format : {2u, 1u, 0u}) {
            for (const int32_t factor : {1, 2, 4, 8, 16}) {
                SceneTarget target{80, 80, format, factor, scene.background};
                target.checksEdgeOrder = true;
                if (format != 2 && !target.background) target.background = 0xffffff;
                std::vector<FilledPath> shapes = scene.shapes;
                for (FilledPath& shape : shapes) shape.path = shape.path.snapped(factor);
                const auto ours = rasterPaint(shapes, target);
                auto reference = cairoPaint(shapes, target);
                if (format == 0) reference = quantised565(reference);
                SCOPED_TRACE(scene.name + ", format " + std::to_string(format) + ", factor " + std::to_string(factor));
                const ImageComparison c = compareImages(ours, reference, target.width, target.height);
                // 16-bit pixels carry the ordered dither: up to 8 per channel beside the 5-bit reference.
                const int32_t dither = format == 0 ? 8 : 0;
                EXPECT_LE(c.maxInteriorDiff, dither);
                if (factor > 1) {
                    EXPECT_LE(c.maxEdgeDiff, scene.edgesPerPixel * 255 / (2 * factor) + 2 + kReferenceEdgeError + dither);
                }
                if (factor >= 4 && format != 0) {
                    EXPECT_GE(c.psnr, 40.0);
                }
                if (factor >= 2 && scene.checkArea) {
                    const double ourArea = coveredArea(ours, target.background);
                    const double cairoArea = coveredArea(reference, target.background);
                    EXPECT_NEAR(ourArea, cairoArea, cairoArea * (format == 0 ? 0.01 : 0.005));
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumio::test

#endif
