#include "media/video/spark/SparkRateControl.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

// Runs one frame of `rows` rows of `perRow` macroblocks, reporting `bitsAfterRow(row)` after each row
// and `total` at its end; answers the quantiser changes asked for, macroblock by macroblock.
template <typename Bits>
std::vector<int32_t> runFrame(SparkRateControl& control, bool predicted, int32_t bytesPerFrame, int32_t rows,
                              int32_t perRow, Bits bitsAfterRow, uint32_t total, bool keyOwn = true) {
    std::vector<int32_t> changes;
    control.beginFrame(predicted, bytesPerFrame, 0, rows * perRow, keyOwn);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t mb = 0; mb < perRow; ++mb) {
            changes.push_back(control.changeBeforeMacroblock());
            control.countMacroblock();
        }
        control.endRow(bitsAfterRow(row));
    }
    control.endFrame(total);
    return changes;
}

TEST(SparkRateControlTest, QualityGivesOneQuantiserForTheWholeFrame) {
    struct Case {
        int32_t quality;
        int32_t quantiser;
    };
    for (const Case c :
         {Case{0, 31}, Case{50, 16}, Case{70, 10}, Case{99, 1}, Case{100, 1}, Case{130, 1}, Case{-20, 31}}) {
        SparkRateControl control;
        EXPECT_EQ(SparkRateControl::quantiserForQuality(c.quality), c.quantiser) << c.quality;
        EXPECT_EQ(control.beginFrame(true, 0, c.quality, 4, true), c.quantiser) << c.quality;
        control.endRow(1000000);
        EXPECT_EQ(control.changeBeforeMacroblock(), 0) << c.quality;
        control.endFrame(1000000);
        // Quality mode spends nothing of a budget and drops nothing.
        EXPECT_EQ(control.balance(), 0);
    }
}

TEST(SparkRateControlTest, RowsSteerTowardsTheirShareOfTheFrame) {
    // The first key frame starts at 5, then a predicted frame at the key frame's average.
    SparkRateControl control;
    SparkRateControl first;
    EXPECT_EQ(first.beginFrame(false, 1000, 0, 10, true), 5);
    runFrame(
        control, false, 1000, 2, 5, [](int32_t) { return 8000u; }, 8000);
    struct Case {
        double bitsPerShare;  // bits after the first row, in shares of that row
        std::vector<int32_t> secondRow;
    };
    // Spending exactly the row's share keeps the average; overspending raises it (by at most 2 a
    // macroblock) and underspending lowers it.
    const Case cases[] = {
        {1.0, {0, 0, 0, 0, 0}},
        {2.0, {2, 1, 0, 0, 0}},    // 5 x (0.5 x 1.2 + 1) + 0.5 = 8.5: 8
        {0.0, {-2, -1, 0, 0, 0}},  // 5 x (1 - 0.6) + 0.5 = 2.5: 2
    };
    for (const Case& c : cases) {
        SparkRateControl run = control;
        const std::vector<int32_t> changes = runFrame(
            run, true, 1000, 2, 5, [&](int32_t row) { return uint32_t(row == 0 ? c.bitsPerShare * 4000 : 8000); },
            8000);
        EXPECT_EQ(std::vector<int32_t>(changes.begin(), changes.begin() + 5), std::vector<int32_t>(5, 0));
        EXPECT_EQ(std::vector<int32_t>(changes.begin() + 5, changes.end()), c.secondRow) << c.bitsPerShare;
    }
}

TEST(SparkRateControlTest, KeyFramesStartFinerAfterPredictedOnes) {
    SparkRateControl control;
    runFrame(
        control, false, 1000, 1, 4, [](int32_t) { return 8000u; }, 8000);
    runFrame(
        control, true, 1000, 1, 4, [](int32_t) { return 8000u; }, 8000);
    // The predicted frame averaged 5: the next predicted frame starts there, a key frame at half.
    SparkRateControl predicted = control;
    EXPECT_EQ(predicted.beginFrame(true, 1000, 0, 4, true), 5);
    SparkRateControl own = control;
    EXPECT_EQ(own.beginFrame(false, 1000, 0, 4, true), 3);
    SparkRateControl shared = control;
    EXPECT_EQ(shared.beginFrame(false, 1000, 0, 4, false), 5);
    // A key frame after a key frame scales by its own overshoot: twice its bits gives 5 x 2.2 + 0.5.
    SparkRateControl twice;
    runFrame(
        twice, false, 1000, 1, 4, [](int32_t) { return 8000u; }, 8000);
    runFrame(
        twice, false, 1000, 1, 4, [](int32_t) { return 16000u; }, 16000);
    EXPECT_EQ(twice.beginFrame(false, 1000, 0, 4, true), 11);
}

TEST(SparkRateControlTest, TheFloorCapsTheQuantiserAndLetsTheBudgetDropFrames) {
    SparkRateControl control;
    // An overshoot of eleven frames' bits.
    runFrame(
        control, false, 100, 1, 4, [](int32_t) { return 9600u; }, 9600);
    EXPECT_EQ(control.balance(), 800 - 9600);
    EXPECT_FALSE(control.dropFrame(100)) << "no drops without the floor";
    // The next predicted frame gets half a frame's bits.
    SparkRateControl halved = control;
    halved.beginFrame(true, 100, 0, 4, true);
    EXPECT_EQ(halved.frameTarget(), 400);

    control.setQualityFloor(true, 70);
    EXPECT_EQ(control.maxQuantiser(), 10);
    int32_t drops = 0;
    while (control.dropFrame(100)) ++drops;
    // Each drop gives one frame's bits back, until the balance is within half a frame.
    EXPECT_EQ(drops, 11);
    EXPECT_EQ(control.balance(), 0);
    // However far the rows overshoot, the quantiser stays at the floor's.
    const std::vector<int32_t> changes = runFrame(
        control, true, 100, 2, 8, [](int32_t) { return 1000000u; }, 1000000);
    int32_t quantiser = 5;
    for (const int32_t change : changes) quantiser += change;
    EXPECT_EQ(quantiser, 10);
    control.setQualityFloor(false, 0);
    EXPECT_EQ(control.maxQuantiser(), 31);
}

}  // namespace
}  // namespace lumio
