// The stage-to-device matrix: scale modes, alignment, view sizes, contents scales, the near-exact
// aspect rule, letterboxing, and the window's change test.
#include <gtest/gtest.h>

#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"
#include "support/WindowFakes.h"

namespace lumio::test {
namespace {

// Feeds frames, views, scale flags and supersampling shifts to computeStageLayout and checks the
// scales and offsets that come back. Frames are in twips, 20 to a pixel, while views and surfaces
// are in device pixels. ContentsScale, one of the layout's inputs, is also tested alone. The last
// test drives a DisplayList through fakes and reads running counters on the view, so its calls
// depend on their order.
constexpr SRECT kFrame{0, 8000, 0, 6000};  // 400 x 300 pixels

TEST(StageScalingTest, ModesAlignmentsViewsAndContentsScales) {
    struct Case {
        const char* name;
        uint32_t flags;
        SRECT view;
        // Supersampling exponent: the factor is 1 << shift, so 2 means 4 by 4 subpixels, and the
        // expected a, d, tx and ty are in subpixels.
        int32_t shift;
        float contents;
        bool floatForm;
        double a, d;  // expected scales (fixed ones as 16.16 / 65536)
        int32_t tx, ty;
    };
    // Offsets come from the space the scaled frame leaves. For "showAll centred" the scale is
    // min(800/8000, 400/6000) = 1/15, the frame is 533 wide and 267 pixels remain: right alignment
    // takes all 267, centring takes half, rounded up to 134. noBorder takes the larger scale 0.1,
    // so the height of 600 overflows the 400 view by 200 and centring gives -100. At factor 4 half
    // the space is about 533, which snaps down to 532, a multiple of 4.
    const Case cases[] = {
        {"showAll centred", kScaleModeShowAll, {0, 800, 0, 400}, 0, 1, true, 1.0 / 15, 1.0 / 15, 134, 0},
        {"noBorder centred", kScaleModeNoBorder, {0, 800, 0, 400}, 0, 1, true, 0.1, 0.1, 0, -100},
        {"exactFit", kScaleModeExactFit, {0, 800, 0, 400}, 0, 1, true, 0.1, 1.0 / 15, 0, 0},
        {"noScale centred", kScaleModeNoScale, {0, 800, 0, 400}, 0, 1, true, 0.05, 0.05, 200, 50},
        {"noScale at contents scale 2", kScaleModeNoScale, {0, 800, 0, 400}, 0, 2, true, 0.1, 0.1, 0, -100},
        {"showAll top left", kScaleModeShowAll | kAlignTop | kAlignLeft, {0, 800, 0, 400}, 0, 1, true, 1.0 / 15,
         1.0 / 15, 0, 0},
        {"showAll right", kScaleModeShowAll | kAlignRight, {0, 800, 0, 400}, 0, 1, true, 1.0 / 15, 1.0 / 15, 267, 0},
        {"left wins over right", kScaleModeShowAll | kAlignLeft | kAlignRight | kAlignTop, {0, 800, 0, 400}, 0, 1,
         true, 1.0 / 15, 1.0 / 15, 0, 0},
        {"noBorder bottom", kScaleModeNoBorder | kAlignBottom, {0, 800, 0, 400}, 0, 1, true, 0.1, 0.1, 0, -200},
        {"showAll at factor 4 snaps down", kScaleModeShowAll, {0, 800, 0, 400}, 2, 1, true, 4.0 / 15, 4.0 / 15, 532, 0},
        {"aspect within 2 pixels stretches", kScaleModeShowAll, {0, 801, 0, 600}, 0, 1, true, 0.100125, 0.1, 0, 0},
        {"aspect 4 pixels off letterboxes", kScaleModeShowAll, {0, 804, 0, 600}, 0, 1, true, 0.1, 0.1, 2, 0},
        {"empty view uses the frame", kScaleModeShowAll, {}, 0, 1, true, 0.05, 0.05, 0, 0},
        {"degenerate view uses the frame", kScaleModeNoBorder, {5, 5, 0, 10}, 1, 1, true, 0.1, 0.1, 0, 0},
        {"fixed exactFit", kScaleModeExactFit, {0, 800, 0, 400}, 0, 1, false, 6554 / 65536.0, 4369 / 65536.0, 0, 0},
        {"fixed noScale at factor 2", kScaleModeNoScale, {0, 800, 0, 400}, 1, 1, false, 6553 / 65536.0,
         6553 / 65536.0, 400, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageScalingInput in;
        in.frame = kFrame;
        in.view = c.view;
        in.shift = c.shift;
        in.flags = c.flags;
        in.contents.set(0, c.contents);
        // Selects float or 16.16 scales. The fixed rows pin the rounding: exactFit turns 0.1 *
        // 65536 = 6553.6 into 6554, while noScale at factor 2 cuts the same value to 6553.
        in.floatForm = c.floatForm;
        const StageLayout layout = computeStageLayout(in);
        EXPECT_EQ(layout.matrix.isFloat(), c.floatForm);
        // One 16.16 step is about 1.5e-5, so this tolerance still catches a fixed scale that is
        // off by a single unit.
        EXPECT_NEAR(layout.matrix.getA(), c.a, 1e-6);
        EXPECT_NEAR(layout.matrix.getD(), c.d, 1e-6);
        EXPECT_EQ(layout.matrix.getB(), 0.0);
        EXPECT_EQ(layout.matrix.getC(), 0.0);
        EXPECT_EQ(layout.matrix.tx, c.tx);
        EXPECT_EQ(layout.matrix.ty, c.ty);
        EXPECT_EQ(layout.letterboxScale, 1.0f);
    }
}

TEST(StageScalingTest, SizesBelowSixteenScaleAsSixteen) {
    StageScalingInput in;
    // The frame is 10 twips on each side but is scaled as 16, giving 100 / 16 = 6.25 and not 10.
    in.frame = {0, 10, 0, 10};
    in.view = {0, 100, 0, 100};
    in.flags = kScaleModeExactFit;
    const StageLayout layout = computeStageLayout(in);
    EXPECT_FLOAT_EQ(static_cast<float>(layout.matrix.getA()), 100.0f / 16.0f);
}

TEST(StageScalingTest, HugeInputsSaturateInsteadOfWrapping) {
    StageScalingInput in;
    // The width is 4,000,000,000, beyond int32_t, and the view shifted left by 4 is too, so plain
    // 32-bit arithmetic would overflow on both.
    in.frame = {-2000000000, 2000000000, 0, 20};
    in.view = {0, 2000000000, 0, 2000000000};
    in.shift = 4;
    in.flags = kScaleModeNoBorder;
    for (const bool floatForm : {true, false}) {
        in.floatForm = floatForm;
        const StageLayout layout = computeStageLayout(in);
        EXPECT_GT(layout.matrix.getA(), 0.0);
        // With shift 4 the offset must stay a multiple of 16, a whole device pixel. Clamping to
        // INT32_MAX alone would fail here, as its low four bits are set.
        EXPECT_EQ(layout.matrix.tx & 15, 0);
    }
}

TEST(StageScalingTest, LetterboxPlacesTheStageInTheClientSurface) {
    struct Case {
        SRECT surface;
        float scale;
        int32_t x, y, tx, ty;
    };
    // View 800 x 600 showing the 400 x 300 frame at scale 0.1 per twip.
    const Case cases[] = {
        {{0, 1000, 0, 600}, 1.0f, 100, 0, 100, 0},  // wider surface: bars left and right
        {{0, 800, 0, 900}, 1.0f, 0, 150, 0, 150},   // taller surface: bars above and below
        {{0, 400, 0, 600}, 0.5f, 0, 150, 0, 150},   // smaller surface: scaled down
    };
    // The smaller of the two surface-to-view ratios is used. A 400 x 600 surface gives min(0.5, 1)
    // = 0.5, so the 800 x 600 view shrinks to 400 x 300 and leaves (600 - 300) / 2 = 150 above it.
    for (const Case& c : cases) {
        StageScalingInput in;
        in.frame = kFrame;
        in.view = {0, 800, 0, 600};
        in.letterbox = true;
        in.surfaceWidth = c.surface.xmax;
        in.surfaceHeight = c.surface.ymax;
        const StageLayout layout = computeStageLayout(in);
        EXPECT_FLOAT_EQ(layout.letterboxScale, c.scale);
        EXPECT_EQ(layout.letterboxX, c.x);
        EXPECT_EQ(layout.letterboxY, c.y);
        // The letterbox scale is already multiplied into the matrix, and the bar offsets into its
        // translation.
        EXPECT_NEAR(layout.matrix.getA(), 0.1 * c.scale, 1e-6);
        EXPECT_EQ(layout.matrix.tx, c.tx);
        EXPECT_EQ(layout.matrix.ty, c.ty);
    }
}

TEST(StageScalingTest, ContentsScaleSetsOnlyPositiveNewValues) {
    ContentsScale scale;
    EXPECT_FALSE(scale.set(0, 0.0f));
    EXPECT_FALSE(scale.set(0, -1.0f));
    // False because slot 0 already holds 1, so this must run before the slot is set to 2.
    EXPECT_FALSE(scale.set(0, 1.0f));
    // Slot 2 can't be set: it reads as the product of slots 0 and 1, here 2 * 1.5 = 3.
    EXPECT_FALSE(scale.set(2, 3.0f));
    EXPECT_TRUE(scale.set(0, 2.0f));
    EXPECT_TRUE(scale.set(1, 1.5f));
    EXPECT_FLOAT_EQ(scale.get(2), 3.0f);
    // An index outside the known slots reads as 0.
    EXPECT_EQ(scale.get(7), 0.0f);
    EXPECT_EQ(scale.toDevice(10.0), 30);
    // 31 / 3 = 10.33 comes back as the whole number 10.
    EXPECT_EQ(scale.fromDevice(31.0f), 10);
    EXPECT_EQ(scale.rectFromDevice({3, 30, -3, 6}), (SRECT{1, 10, -1, 2}));
    EXPECT_EQ(scale.toDevice(1e300), INT32_MAX);
}

TEST(StageScalingTest, WindowInvalidatesOnlyOnChange) {
    FakePlayer player;
    FakeView view({0, 800, 0, 400});
    FakeContext context(800, 400);
    DisplayList window(&player);
    window.setView(&view);
    window.setDisplayContext(&context);
    window.bindRootPlayer();
    window.setStageMatrix(kFrame, view.viewRect(), 2, kScaleModeShowAll);
    EXPECT_EQ(view.fullInvalidations, 1);
    EXPECT_EQ(view.factorChanges, 1);
    EXPECT_EQ(window.antialiasScale(), 4);
    EXPECT_EQ(window.rasterFlags(), 1u);
    // The target is sized in subpixels: 800 x 400 times the factor 4.
    EXPECT_EQ(window.mainTarget().bounds(), (SRECT{0, 3200, 0, 1600}));
    // Identical arguments give the same matrix, so the running count must stay at 1.
    window.setStageMatrix(kFrame, view.viewRect(), 2, kScaleModeShowAll);
    EXPECT_EQ(view.fullInvalidations, 1);
    // Only the mode differs, yet the scale goes from 4/15 to 0.4, which is enough to repaint the
    // whole view.
    window.setStageMatrix(kFrame, view.viewRect(), 2, kScaleModeNoBorder);
    EXPECT_EQ(view.fullInvalidations, 2);
    // A locked matrix at the same factor ignores everything.
    window.matrixLocked = true;
    window.setStageMatrix(kFrame, view.viewRect(), 2, kScaleModeExactFit);
    EXPECT_EQ(view.fullInvalidations, 2);
    // The lock holds only while the factor is unchanged: going from shift 2 to 0 gets through,
    // repaints and clears the raster flag.
    window.setStageMatrix(kFrame, view.viewRect(), 0, kScaleModeExactFit);
    EXPECT_EQ(view.fullInvalidations, 3);
    EXPECT_EQ(window.rasterFlags(), 0u);
}

}  // namespace
}  // namespace lumio::test
