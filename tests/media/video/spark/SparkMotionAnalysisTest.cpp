// The motion analysis on small hand-made frames of 3 x 3 macroblocks.

#include "media/video/spark/SparkMotionAnalysis.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "media/video/spark/SparkCodeTables.h"

namespace lumio {
namespace {

constexpr int32_t kSide = 48;    // 3 x 3 macroblocks
constexpr int32_t kMargin = 32;  // the reference's border
constexpr int32_t kStride = kSide + 2 * kMargin;
constexpr int32_t kCentre = 4;  // the middle macroblock

// A bordered plane addressed at its first picture pixel.
struct Plane {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(kStride) * kStride, 0);
    uint8_t* at(int32_t x, int32_t y) { return bytes.data() + (y + kMargin) * kStride + x + kMargin; }
};

// A texture with detail at every position, over the picture and its border.
uint8_t texture(int32_t x, int32_t y) { return static_cast<uint8_t>((x * 37 + y * 91 + (x * y) % 23 * 7) & 0xFF); }

// A reference and its half-pixel planes from a sample function over the whole bordered plane.
struct Reference {
    Plane full, h, v, hv;

    template <typename Sample>
    explicit Reference(Sample sample) {
        for (int32_t y = -kMargin; y < kSide + kMargin; ++y) {
            for (int32_t x = -kMargin; x < kSide + kMargin; ++x) *full.at(x, y) = sample(x, y);
        }
        for (int32_t y = -kMargin; y < kSide + kMargin - 1; ++y) {
            for (int32_t x = -kMargin; x < kSide + kMargin - 1; ++x) {
                const int32_t a = *full.at(x, y), b = *full.at(x + 1, y), c = *full.at(x, y + 1),
                              d = *full.at(x + 1, y + 1);
                *h.at(x, y) = static_cast<uint8_t>((a + b + 1) >> 1);
                *v.at(x, y) = static_cast<uint8_t>((a + c + 1) >> 1);
                *hv.at(x, y) = static_cast<uint8_t>((a + b + c + d + 2) >> 2);
            }
        }
    }

    SparkMotionFrame frame(const std::vector<uint8_t>& source) {
        SparkMotionFrame f;
        f.source = source.data();
        f.sourceStride = kSide;
        f.columns = 3;
        f.rows = 3;
        f.reference = {full.at(0, 0), h.at(0, 0), v.at(0, 0), hv.at(0, 0), kStride};
        f.bounds = {-8, kSide - 8, -8, kSide - 8};
        return f;
    }
};

template <typename Sample>
std::vector<uint8_t> sourceOf(Sample sample) {
    std::vector<uint8_t> source(size_t(kSide) * kSide);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) source[size_t(y) * kSide + x] = sample(x, y);
    }
    return source;
}

struct Analysis {
    std::vector<int16_t> types = std::vector<int16_t>(9, -1);
    std::vector<SparkMacroblockVectors> vectors = std::vector<SparkMacroblockVectors>(9);
    std::vector<int32_t> counters = std::vector<int32_t>(9, 0);
    int32_t change = -1;
};

Analysis analyse(Reference& reference, const std::vector<uint8_t>& source, bool noSearch, float frameRate = 10) {
    Analysis analysis;
    analyseFrame(reference.frame(source), noSearch, analysis.types.data(), analysis.vectors.data(),
                 analysis.counters.data(), frameRate, &analysis.change);
    return analysis;
}

TEST(SparkMotionAnalysisTest, SumsStopAtTheirLimit) {
    const std::vector<uint8_t> a(256, 10);
    const std::vector<uint8_t> b(256, 13);
    struct Case {
        int32_t limit;
        int32_t sad16;  // rows of 48 each
        int32_t sad8;   // rows of 24 each
    };
    for (const Case c :
         {Case{INT_MAX, 768, 192}, Case{100, 144, 120}, Case{48, 48, 48}, Case{0, 0, 0}, Case{-5, 0, 0}}) {
        EXPECT_EQ(sad16x16(a.data(), 16, b.data(), 16, c.limit), c.sad16) << c.limit;
        EXPECT_EQ(sad8x8(a.data(), 16, b.data(), 16, c.limit), c.sad8) << c.limit;
    }
}

// The middle macroblock of a texture moved by whole and half pixels: the vector the search finds.
TEST(SparkMotionAnalysisTest, SearchFindsWholeAndHalfPixelMotion) {
    struct Case {
        int32_t shiftX2;  // the source is the reference at (x + shiftX2 / 2, y + shiftY2 / 2)
        int32_t shiftY2;
        const char* what;
    };
    const Case cases[] = {
        {4, 2, "two right, one down"}, {-6, -4, "three left, two up"}, {-8, 6, "the window's far corner"},
        {1, 0, "half a pixel right"},  {0, -1, "half a pixel up"},     {3, 5, "half positions both ways"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reference reference(texture);
        // Half positions are the average the half-pixel planes hold.
        const std::vector<uint8_t> source = sourceOf([&](int32_t x, int32_t y) {
            const int32_t bx = x + (c.shiftX2 >> 1);
            const int32_t by = y + (c.shiftY2 >> 1);
            const bool hx = (c.shiftX2 & 1) != 0;
            const bool hy = (c.shiftY2 & 1) != 0;
            return hx ? (hy ? *reference.hv.at(bx, by) : *reference.h.at(bx, by))
                      : (hy ? *reference.v.at(bx, by) : *reference.full.at(bx, by));
        });
        const Analysis analysis = analyse(reference, source, false);
        EXPECT_EQ(analysis.types[kCentre], int16_t(SparkMacroblockType::kInter));
        EXPECT_EQ(analysis.vectors[kCentre].whole, (SparkVector{c.shiftX2, c.shiftY2}));
        for (const SparkVector& block : analysis.vectors[kCentre].blocks)
            EXPECT_EQ(block, analysis.vectors[kCentre].whole);
    }
}

// Where several candidates match equally, the first in scan order (top row first, left to right) wins.
TEST(SparkMotionAnalysisTest, TheFirstOfEqualCandidatesWins) {
    // Columns repeat every four pixels, rows never: the source, one pixel to the right, matches at
    // one pixel right and three left of the macroblock, and three left comes first.
    auto columns = [](int32_t x, int32_t y) { return static_cast<uint8_t>(((x & 3) * 50 + y * 13) & 0xFF); };
    Reference reference(columns);
    const std::vector<uint8_t> source = sourceOf([&](int32_t x, int32_t y) { return columns(x + 1, y); });
    const Analysis analysis = analyse(reference, source, false);
    EXPECT_EQ(analysis.types[kCentre], int16_t(SparkMacroblockType::kInter));
    EXPECT_EQ(analysis.vectors[kCentre].whole, (SparkVector{-6, 0}));
}

// Nothing found by the search beats the zero vector by its 100 advantage, nor four vectors one by 100.
TEST(SparkMotionAnalysisTest, TheZeroVectorKeepsItsAdvantage) {
    // A flat reference with one step column; the source has the step one pixel further left, so
    // the vector (2, 0) matches exactly while the zero vector differs in 16 pixels of the centre.
    Reference reference([](int32_t x, int32_t) { return static_cast<uint8_t>(x >= 24 ? 101 : 100); });
    const std::vector<uint8_t> source =
        sourceOf([](int32_t x, int32_t) { return static_cast<uint8_t>(x >= 23 ? 101 : 100); });
    const Analysis analysis = analyse(reference, source, false);
    EXPECT_EQ(analysis.types[kCentre], int16_t(SparkMacroblockType::kInter));
    EXPECT_EQ(analysis.vectors[kCentre].whole, SparkVector{});
    // Identical frames: every macroblock keeps the zero vector and nothing changed.
    const Analysis same =
        analyse(reference, sourceOf([&](int32_t x, int32_t y) { return *reference.full.at(x, y); }), false);
    for (int32_t mb = 0; mb < 9; ++mb) {
        EXPECT_EQ(same.types[mb], int16_t(SparkMacroblockType::kInter)) << mb;
        EXPECT_EQ(same.vectors[mb].whole, SparkVector{}) << mb;
    }
    EXPECT_EQ(same.change, 100);
}

// Each 8 x 8 block of the middle macroblock moved its own way: four vectors, each its block's.
TEST(SparkMotionAnalysisTest, BlocksMovingApartTakeFourVectors) {
    Reference reference(texture);
    // Blocks Y0 and Y2 stay (so the whole macroblock's best stays at zero), Y1 comes from one pixel
    // left and Y3 from half a pixel up and left.
    const std::vector<uint8_t> source = sourceOf([&](int32_t x, int32_t y) {
        const int32_t bx = (x / 8) & 1;
        const int32_t by = (y / 8) & 1;
        if (bx == 0) return *reference.full.at(x, y);
        if (by == 0) return *reference.full.at(x - 1, y);
        return *reference.hv.at(x - 1, y - 1);
    });
    const Analysis analysis = analyse(reference, source, false);
    ASSERT_EQ(analysis.types[kCentre], int16_t(SparkMacroblockType::kInterFourVectors));
    const SparkVector expected[4] = {{0, 0}, {-2, 0}, {0, 0}, {-1, -1}};
    for (int32_t block = 0; block < 4; ++block)
        EXPECT_EQ(analysis.vectors[kCentre].blocks[block], expected[block]) << block;
}

// Without search a macroblock turns intra only when its activity lies below its zero-vector SAD less
// 600; a counter at its end forces intra whatever the content.
TEST(SparkMotionAnalysisTest, IntraWhenFlatEnoughOrDueForRefresh) {
    struct Case {
        int32_t step;  // the flat source lies this far above the flat reference
        bool intra;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        Reference reference([](int32_t, int32_t) { return uint8_t{100}; });
        const std::vector<uint8_t> source(size_t(kSide) * kSide, static_cast<uint8_t>(100 + c.step));
        const Analysis analysis = analyse(reference, source, true);
        EXPECT_EQ(analysis.types[kCentre], int16_t(c.intra ? SparkMacroblockType::kIntra : SparkMacroblockType::kInter))
            << c.step;
        EXPECT_EQ(analysis.counters[kCentre], c.intra ? 0 : 1) << c.step;
    }
    Reference reference(texture);
    const std::vector<uint8_t> source = sourceOf([&](int32_t x, int32_t y) { return *reference.full.at(x, y); });
    Analysis analysis;
    analysis.counters = {131, 130, 0, 0, 131, 0, 0, 0, 0};
    analyseFrame(reference.frame(source), false, analysis.types.data(), analysis.vectors.data(),
                 analysis.counters.data(), 10, nullptr);
    EXPECT_EQ(analysis.types[0], int16_t(SparkMacroblockType::kIntra));
    EXPECT_EQ(analysis.types[1], int16_t(SparkMacroblockType::kInter));
    EXPECT_EQ(analysis.types[kCentre], int16_t(SparkMacroblockType::kIntra));
    EXPECT_EQ(analysis.counters, (std::vector<int32_t>{0, 131, 1, 1, 0, 1, 1, 1, 1}));
}

TEST(SparkMotionAnalysisTest, ChangeEstimateFallsWithTheLargestDifference) {
    struct Case {
        uint8_t source;
        uint8_t reference;
        float frameRate;
        int32_t change;
    };
    // 219 apart everywhere is the largest video-range SAD: nothing is left but the rate's share.
    const Case cases[] = {{235, 16, 10, 42}, {235, 16, 30, 14},   {235, 16, 5, 42},
                          {16, 235, 10, 42}, {128, 128, 10, 100}, {140, 128, 30, 94}};
    for (const Case& c : cases) {
        Reference reference([&](int32_t, int32_t) { return c.reference; });
        const std::vector<uint8_t> source(size_t(kSide) * kSide, c.source);
        EXPECT_EQ(analyse(reference, source, true, c.frameRate).change, c.change)
            << int(c.source) << " " << c.frameRate;
    }
    // Before key frames: against the full range of bytes, 255 apart.
    const std::vector<uint8_t> white(size_t(kSide) * kSide, 255);
    const std::vector<uint8_t> black(size_t(kSide) * kSide, 0);
    EXPECT_EQ(estimateChange(white.data(), kSide, black.data(), kSide, 3, 3, 10), 42);
    EXPECT_EQ(estimateChange(white.data(), kSide, white.data(), kSide, 3, 3, 10), 100);
}

TEST(SparkMotionAnalysisTest, SpreadingGivesZeroCountersStartsAcrossThePeriod) {
    std::vector<int32_t> counters(400, 0);
    counters[7] = 55;
    SparkRefreshSpreader spreader;
    spreader.spread(counters.data(), int32_t(counters.size()));
    EXPECT_EQ(counters[7], 55);
    int32_t least = INT_MAX;
    int32_t greatest = INT_MIN;
    for (const int32_t counter : counters) {
        least = std::min(least, counter);
        greatest = std::max(greatest, counter);
    }
    EXPECT_GE(least, 0);
    EXPECT_LE(greatest, 131);
    // Spread, not piled up: both ends of the period are reached.
    EXPECT_LT(least, 10);
    EXPECT_GT(greatest, 120);
}

}  // namespace
}  // namespace lumio
