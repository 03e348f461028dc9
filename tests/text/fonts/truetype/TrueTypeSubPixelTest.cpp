#include "tests/text/fonts/truetype/TrueTypeOracleSupport.h"
#include "text/fonts/truetype/TrueTypeScaler.h"

namespace lumio::fonts {
namespace {

// Glyphs of the micro-font hinted.ttf (fixtures/truetype/make_truetype_fonts.py).
constexpr uint32_t kSubPixelSquare = 1;
constexpr uint32_t kSubPixelSawtooth = 9;
// The options the scaler object passes with hinting: complexity check at threshold 0x80, hinting requested.
constexpr int32_t kSubPixelHintedOptions = 0x380;

std::string subPixelFont() { return testing::fixturePath("truetype/hinted.ttf").string(); }

// Counts what a glyph run sends; the tests here look at run results, not at outlines.
class SubPixelCountingSink final : public PathSink {
public:
    void move(const PathSegment&) override { ++segments; }
    void line(const PathSegment&) override { ++segments; }
    void quadratic(const PathSegment&) override { ++segments; }
    void cubic(const PathSegment&) override { ++segments; }
    int segments = 0;
};

// The TrueType scaler of hinted.ttf driven directly, as the scaler object drives it.
struct SubPixelRunner {
    testing::TestAllocator allocator;
    std::unique_ptr<testing::OpenedFace> opened;
    truetype::TrueTypeScaler* scaler = nullptr;

    SubPixelRunner() {
        opened = testing::openFace(allocator, testing::readFile(subPixelFont()));
        if (opened->face) scaler = truetype::TrueTypeScaler::create(allocator, *opened->face);
    }
    ~SubPixelRunner() { truetype::TrueTypeScaler::destroy(scaler); }

    bool setup(int32_t ppem, uint32_t antiAliasing) {
        return scaler->setupSize(TrueTypeSizeRequest{ppem << 16, 0, ppem << 16, antiAliasing});
    }
    int32_t run(uint32_t glyph, int32_t options, int32_t retryFactor) {
        SubPixelCountingSink sink;
        int32_t advanceX = 0, advanceY = 0;
        return scaler->runGlyph(glyph, TrueTypeRunSwitches{true, options, retryFactor}, TrueTypePlacement{}, sink,
                                advanceX, advanceY);
    }
};

// The anti-aliasing setting picks the render mode and the sampling; the interpreter keeps the
// factor of the finer axis only. A value outside 0..2 keeps the mode of the previous size.
TEST(TrueTypeSubPixel, AntiAliasingSettingChoosesModeAndInterpreterFactors) {
    SubPixelRunner r;
    ASSERT_NE(r.scaler, nullptr);
    ASSERT_EQ(r.scaler->openCode(), 0);
    struct Case {
        uint32_t setting;
        int32_t renderMode;
        int16_t xFactor, yFactor;
    };
    const Case cases[] = {{0, 0, 1, 1}, {1, 7, 8, 1}, {2, 7, 6, 1}, {9, 7, 6, 1}, {0, 0, 1, 1}, {3, 0, 1, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(r.setup(12, c.setting)) << c.setting;
        EXPECT_EQ(r.scaler->runRequest().renderMode, c.renderMode) << c.setting;
        EXPECT_EQ(r.scaler->runRequest().xFactor, c.xFactor) << c.setting;
        EXPECT_EQ(r.scaler->runRequest().yFactor, c.yFactor) << c.setting;
    }
}

// The sawtooth's length along x is about 100 in the complexity measure, more than threshold 0x80
// allows below 15 pixels per em in the sub-pixel mode: the run asks for a retry (-19). The retry at
// twice the scale runs the control value program once for that scale; later switches between the
// scales restore what each run left, until the next size makes both stale.
TEST(TrueTypeSubPixel, RetryScaleKeepsItsOwnControlValueState) {
    SubPixelRunner r;
    ASSERT_NE(r.scaler, nullptr);
    ASSERT_TRUE(r.setup(10, 1));
    struct Step {
        uint32_t glyph;
        int32_t options, retryFactor;
        int32_t result;
        uint32_t controlValueRuns;
    };
    const Step steps[] = {
        {kSubPixelSawtooth, kSubPixelHintedOptions, 1, -19, 1},  // runs the program at the normal scale
        {kSubPixelSawtooth, 0, 2, 0, 2},                         // and once at the retry scale
        {kSubPixelSquare, kSubPixelHintedOptions, 1, 0, 2},      // restored, not run
        {kSubPixelSawtooth, 0, 2, 0, 2},                         // restored, not run
        {kSubPixelSawtooth, kSubPixelHintedOptions, 1, -19, 2},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(r.run(s.glyph, s.options, s.retryFactor), s.result) << "step " << i;
        EXPECT_EQ(r.scaler->controlValueRuns(), s.controlValueRuns) << "step " << i;
    }
    // A new size: both scales run the program again.
    ASSERT_TRUE(r.setup(10, 1));
    EXPECT_EQ(r.run(kSubPixelSawtooth, 0, 2), 0);
    EXPECT_EQ(r.run(kSubPixelSquare, kSubPixelHintedOptions, 1), 0);
    EXPECT_EQ(r.scaler->controlValueRuns(), 4u);
    // Large enough, or hinted to whole pixels, the sawtooth needs no retry.
    ASSERT_TRUE(r.setup(15, 1));
    EXPECT_EQ(r.run(kSubPixelSawtooth, kSubPixelHintedOptions, 1), 0);
    ASSERT_TRUE(r.setup(10, 0));
    EXPECT_EQ(r.run(kSubPixelSawtooth, kSubPixelHintedOptions, 1), 0);
}

// Through the scaler object: at 10 pixels per em the sawtooth is hinted at 20 and scaled back, so
// it equals the 20-pixel glyph halved (its program rounds a tooth at 1.27 pixels to 1 at 10 pixels
// per em, at 2.54 to 3 at 20: the halved 1.5 shows which scale hinted it). The default setting
// hints to whole pixels and never retries.
TEST(TrueTypeSubPixel, TooComplexGlyphIsHintedAtTwiceTheScale) {
    testing::TrueTypeScalerFixture small(subPixelFont(), kScalerHinting);
    testing::TrueTypeScalerFixture large(subPixelFont(), kScalerHinting);
    testing::TrueTypeScalerFixture whole(subPixelFont(), kScalerHinting);
    ASSERT_NE(small.scaler, nullptr);
    small.scaler->setTrueTypeAntiAliasing(1);
    large.scaler->setTrueTypeAntiAliasing(1);
    GlyphTransform t10, t20;
    t10.a = t10.d = 10 << 16;
    t20.a = t20.d = 20 << 16;
    FontStatus status = 0;
    small.scaler->glyphOutline(&status, kSubPixelSawtooth, t10, small.path);
    ASSERT_EQ(status, 0);
    large.scaler->glyphOutline(&status, kSubPixelSawtooth, t20, large.path);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(testing::outlineDifference(testing::ourOutline(small.path, 10), testing::ourOutline(large.path, 11), 1),
              "");
    whole.scaler->glyphOutline(&status, kSubPixelSawtooth, t10, whole.path);
    ASSERT_EQ(status, 0);
    EXPECT_NE(testing::outlineDifference(testing::ourOutline(small.path, 10), testing::ourOutline(whole.path, 10), 1),
              "");
    // The next glyph at the normal scale is hinted there again.
    small.scaler->glyphOutline(&status, kSubPixelSquare, t10, small.path);
    whole.scaler->glyphOutline(&status, kSubPixelSquare, t10, whole.path);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(small.path.bounds.yMax, whole.path.bounds.yMax);
}

}  // namespace
}  // namespace lumio::fonts
