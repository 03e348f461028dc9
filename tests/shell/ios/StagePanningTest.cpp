#include "shell/ios/StagePanning.h"

#include <gtest/gtest.h>

#include <vector>

namespace ios {
namespace {

TEST(StagePanningTest, OffsetsCentreAHiddenTargetWithinTheView) {
    struct Case {
        const char* name;
        EditorFrame target;
        double expected;
    };
    // A 400-point view with 136 points above the keyboard.
    const EditorFrame visible{0, 0, 200, 136};
    const std::vector<Case> cases = {
        {"inside stays", {10, 100, 150, 30}, 0},
        {"touching the edge stays", {10, 106, 150, 30}, 0},
        {"below is centred", {10, 160, 150, 30}, 160 - (136 - 30) / 2.0},
        {"above the view is not moved down", {10, -40, 150, 30}, 0},
        {"the bottom cannot rise past the view", {10, 390, 150, 30}, 400 - 136},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(panOffsetFor(c.target, visible, 400), c.expected) << c.name;
}

TEST(StagePanningTest, MovesDuringAnAnimationBecomeOneMoreToTheLastPlace) {
    host::VirtualClock clock(10);
    host::RunLoop loop(clock);
    int moves = 0;
    StagePanning panning(&loop, [&] { ++moves; });
    const EditorFrame visible{0, 0, 200, 136};
    const EditorFrame whole{0, 0, 200, 400};
    panning.scrollRectIntoView({0, 160, 200, 30}, visible, 400);
    EXPECT_DOUBLE_EQ(panning.offset(), 107);
    EXPECT_TRUE(panning.transforming());
    // Two more while it runs: only the last is kept.
    panning.scrollRectIntoView({0, 200, 200, 30}, visible, 400);
    panning.scrollRectIntoView({0, 300, 200, 30}, visible, 400);
    EXPECT_DOUBLE_EQ(panning.offset(), 107);
    std::vector<double> offsets;
    for (uint64_t frame = 1; frame <= 6; ++frame) loop.runFrame(frame, [&](uint64_t) { offsets.push_back(panning.offset()); });
    EXPECT_EQ(offsets, (std::vector<double>{107, 107, 247, 247, 247, 247}));
    EXPECT_FALSE(panning.transforming());
    EXPECT_EQ(moves, 2);
    // The whole view asked back returns the stage to its place.
    panning.scrollRectIntoView(whole, whole, 400);
    EXPECT_DOUBLE_EQ(panning.offset(), 0);
}

}  // namespace
}  // namespace ios
