#include <gtest/gtest.h>

#include "text/classic/GlyphGamma.h"

namespace lumio::classic {
namespace {

TEST(GlyphGamma, TablesAndClasses) {
    EXPECT_EQ(luminanceClassTable(1)[128], 82);   // dark text thinned
    EXPECT_EQ(luminanceClassTable(7)[128], 162);  // light text thickened
    EXPECT_EQ(gammaOut()[127], 173);
    EXPECT_EQ(gammaIn()[128], 74);
    for (int32_t k = 1; k <= 7; ++k) {
        EXPECT_EQ(luminanceClassTable(k)[0], 0);
        EXPECT_EQ(luminanceClassTable(k)[255], 255);
    }
    struct Case {
        uint32_t argb;
        int32_t luminanceClass;
    };
    // L = 3R + 6G + B against 255, 765, 1275, 1530, 1785 and 2040.
    const Case cases[] = {{0xFF000000, 1}, {0xFF0000FE, 1}, {0xFF0000FF, 2}, {0xFFFF0000, 3},
                          {0xFF7F7F7F, 3}, {0xFF808080, 4}, {0xFF00FF00, 5}, {0xFFFFFFFF, 7}};
    for (const Case& c : cases) EXPECT_EQ(glyphLuminanceClass(c.argb), c.luminanceClass) << std::hex << c.argb;
}

TEST(GlyphGamma, LaneBlends) {
    // Opaque white over opaque black, in the linear space: full coverage gives white, half
    // coverage Tout[127].
    EXPECT_EQ(blendGammaOpaqueLane(0, 255, 255, 255), 255);
    EXPECT_EQ(blendGammaOpaqueLane(0, 255, 255, 128), 173);
    EXPECT_EQ(blendGammaOpaqueLane(255, 255, 255, 17), 255);
    // Plain: d + D (s - alpha d / 256) / 256, darkening too.
    EXPECT_EQ(blendGlyphLane(0, 255, 255, 128), 127);
    EXPECT_EQ(blendGlyphLane(200, 0, 255, 128), 100);
    // Full coverage gives the colour over the pixel: opaque black over white is black, translucent
    // colours keep part of what lies below.
    EXPECT_EQ(blendGlyphLane(255, 0, 255, 255), 0);
    EXPECT_EQ(blendGlyphLane(0, 255, 255, 255), 255);
    EXPECT_EQ(blendGlyphLane(200, 64, 128, 255), 64 + 200 - 100);
    // Translucent destinations take the class table's coverage.
    EXPECT_EQ(blendGammaClassLane(0, 255, 255, 128, 1), blendGlyphLane(0, 255, 255, 82));
}

}  // namespace
}  // namespace lumio::classic
