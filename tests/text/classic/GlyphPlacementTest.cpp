#include <gtest/gtest.h>

#include <cmath>

#include "text/classic/GlyphPlacement.h"

namespace lumio::classic {
namespace {

// A header whose em is one normalised unit, so that h is the pixel size, with an x zone 0.14 em
// wide at 0.3 em and a y zone 0.1 em high at 0.2 em.
NormalizedOutlineHeader zonedHeader(uint32_t flags) {
    NormalizedOutlineHeader header;
    header.scale = 1.0f / 1024;
    header.emSize = 1;
    header.xOffset = 0.1f;
    header.yOffset = 0.15f;
    header.xZonePosition = 0.3f;
    header.xZoneSize = 0.14f;
    header.yZonePosition = 0.2f;
    header.yZoneSize = 0.1f;
    header.zoneFlags = flags;
    return header;
}

GlyphPlacementInput inputAt(float x, float y, int32_t gridFit, float angle = 0) {
    GlyphPlacementInput input;
    input.x = input.centreX = x;
    input.y = input.centreY = y;
    input.pixelSize = 10;
    input.gridFit = gridFit;
    input.angle = angle;
    return input;
}

float fraction(float v) { return v - std::floor(v); }

TEST(GlyphPlacement, ZonesScaleToWholePixelsAndLandOnPixelCentres) {
    struct Case {
        int32_t gridFit;
        bool newContent;
        float zoneWidth;   // pixels, after fitting
        float edgeFraction;  // of the zone's left edge in bitmap pixels
    };
    const Case cases[] = {
        {1, true, 1.0f, 0.5f},
        {1, false, 1.0f, 0.495f},
        {2, true, 4.0f / 3, 0.5f},  // thirds: the edge may rest a third off the centre
    };
    const NormalizedOutlineHeader header = zonedHeader(kZoneMaskX | kZoneMaskY);
    for (const Case& c : cases) {
        const GlyphPlacement placement = placeGlyph(header, inputAt(3.37f, 8.81f, c.gridFit), c.newContent);
        const GlyphRenderParams& p = placement.params;
        EXPECT_NEAR(p.xx * header.xZoneSize, c.zoneWidth, 1e-5);
        const float edge = fraction(p.tx + p.xx * (header.xZonePosition + header.xOffset));
        if (c.gridFit == 2) {
            const float third = std::fmod(edge - c.edgeFraction + 1, 1.0f / 3);
            EXPECT_TRUE(std::abs(third) < 1e-4 || std::abs(third - 1.0f / 3) < 1e-4) << edge;
        } else {
            EXPECT_NEAR(edge, c.edgeFraction, 1e-4);
        }
        // The y zone (1 pixel) is rounded up from 0.2: one whole pixel, its edge on a centre.
        EXPECT_NEAR(p.yy * header.yZoneSize, 1.0f, 1e-5);
        const float yEdge = p.ty + p.yy * (header.yZonePosition + header.yOffset);
        EXPECT_NEAR(fraction(yEdge), c.newContent ? 0.5f : 0.495f, 1e-4);
        EXPECT_EQ(p.gridFit, static_cast<uint32_t>(c.gridFit));
    }
}

TEST(GlyphPlacement, UnfittedBoxesAndTransforms) {
    struct Case {
        const char* name;
        uint32_t zoneFlags;
        int32_t gridFit;
        float angle;
        bool newContent;
        GlyphBox box;
        float tx, ty;
    };
    // Pixel size 10 with the unit square: 11 x 11 pixels.
    const Case cases[] = {
        // The square's corner at (3.37 - 1, 8.81 - 1.5).
        {"no grid fit", kZoneMaskX | kZoneMaskY, 0, 0, false, {2, 7, 11, 11}, 0.37f, 0.31f},
        {"mask 0", 0, 1, 0, false, {2, 7, 11, 11}, 0.37f, 0.31f},
        {"new content", 0, 1, 0, true, {2, 7, 11, 11}, -0.13f, -0.19f},
        // A quarter turn about the origin: the corner goes to (3.37 + 1.5, 8.81 - 1) and the
        // square's image spans x from -10 to 0 beside it.
        {"rotated", kZoneMaskX | kZoneMaskY, 1, float(M_PI / 2), false, {-5, 8, 11, 11}, 9.87f, -0.19f},
    };
    for (const Case& c : cases) {
        const GlyphPlacement placement =
            placeGlyph(zonedHeader(c.zoneFlags), inputAt(3.37f, 8.81f, c.gridFit, c.angle), c.newContent);
        const GlyphBox& box = placement.box;
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.width, c.box.width) << c.name;
        EXPECT_EQ(box.height, c.box.height) << c.name;
        EXPECT_NEAR(placement.params.tx, c.tx, 1e-4) << c.name;
        EXPECT_NEAR(placement.params.ty, c.ty, 1e-4) << c.name;
        EXPECT_EQ(placement.scales.xShift, 0.0f) << c.name;
        EXPECT_EQ(placement.scales.yShift, 0.0f) << c.name;
        EXPECT_EQ(placement.params.gridFit, c.angle != 0 ? 0u : static_cast<uint32_t>(c.gridFit)) << c.name;
    }
}

TEST(GlyphPlacement, FitRecordReproducesThePlacement) {
    const NormalizedOutlineHeader header = zonedHeader(kZoneMaskX | kZoneMaskY);
    for (const int32_t gridFit : {0, 1, 2}) {
        for (const float angle : {0.0f, 0.3f}) {
            for (const bool newContent : {false, true}) {
                for (const float x : {3.37f, -5.02f, 11.5f}) {
                    const GlyphPlacementInput input = inputAt(x, 8.81f, gridFit, angle);
                    const GlyphPlacement placed = placeGlyph(header, input, newContent);
                    const ReproducedPlacement again = placeGlyphFromFit(input, placed.fit, newContent);
                    EXPECT_EQ(again.left, placed.box.left) << gridFit << " " << angle << " " << x;
                    EXPECT_EQ(again.top, placed.box.top) << gridFit << " " << angle << " " << x;
                    EXPECT_FLOAT_EQ(again.scales.xShift, placed.scales.xShift);
                    EXPECT_FLOAT_EQ(again.scales.yShift, placed.scales.yShift);
                    EXPECT_FLOAT_EQ(again.scales.fittedXScale, placed.scales.fittedXScale);
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumio::classic
