#include "player/core/StageDisplayState.h"

#include <gtest/gtest.h>

#include "base/errors/PlayerErrorTable.h"

namespace lumio {
namespace {

using Screen = StageDisplayState::Screen;

TEST(StageDisplayStateTest, FullScreenSizePerAspectMode) {
    struct Case {
        Screen screen;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        {{1024, 768, 1.0, StageDisplayState::kAspectPortrait}, 768, 1024},
        {{1024, 768, 1.0, StageDisplayState::kAspectLandscape}, 1024, 768},
        {{768, 1024, 1.0, StageDisplayState::kAspectLandscape}, 1024, 768},
        {{768, 1024, 1.0, StageDisplayState::kAspectAny}, 768, 1024},
        {{2048, 1536, 2.0, StageDisplayState::kAspectAny}, 1024, 768},
        {{1025, 767, 2.0, StageDisplayState::kAspectAny}, 513, 384},  // halves round away from zero
        {{1024, 768, 1.0, 3}, 0, 0},                                  // not an aspect mode
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageDisplayState::fullScreenExtent(c.screen, true), c.width) << c.screen.widthPixels << " mode " << c.screen.aspectMode;
        EXPECT_EQ(StageDisplayState::fullScreenExtent(c.screen, false), c.height) << c.screen.heightPixels << " mode " << c.screen.aspectMode;
    }
}

// The stage of a player whose platform adds no rules: full screen needs a user's input, normal is
// always allowed, the source rectangle moves up to version 16, and the full-screen size is left to
// the stage's own.
TEST(StageDisplayStateTest, AStageWithoutPlatformRules) {
    const StageDisplayState stage;
    EXPECT_TRUE(stage.platformStage());
    struct Case {
        int32_t state;
        bool userInitiated;
        int32_t refusal;
    };
    const Case cases[] = {
        {StageDisplayState::kNormal, false, 0},
        {StageDisplayState::kFullScreen, false, static_cast<int32_t>(PlayerError::FullScreenModeNot)},
        {StageDisplayState::kFullScreenInteractive, false, static_cast<int32_t>(PlayerError::FullScreenModeNot)},
        {StageDisplayState::kFullScreen, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage.refusal(nullptr, c.state, {false, c.userInitiated}), c.refusal) << c.state << " " << c.userInitiated;
    }
    EXPECT_TRUE(stage.setsFullScreenSourceRect(16));
    EXPECT_FALSE(stage.setsFullScreenSourceRect(17));
    EXPECT_EQ(stage.fullScreenWidth(), std::nullopt);
}

// The stage of a player without a window: no state can be set on it, whoever asks; it has no screen,
// and it takes any source rectangle.
TEST(StageDisplayStateTest, AStageWithoutAWindow) {
    const WorkerStageDisplayState stage;
    EXPECT_FALSE(stage.platformStage());
    for (int32_t state : {StageDisplayState::kNormal, StageDisplayState::kFullScreen}) {
        EXPECT_EQ(stage.refusal(nullptr, state, {true, true}), static_cast<int32_t>(PlayerError::CannotPerformOperationClosed));
    }
    EXPECT_TRUE(stage.setsFullScreenSourceRect(40));
    EXPECT_EQ(stage.fullScreenWidth(), 0);
    EXPECT_EQ(stage.fullScreenHeight(), 0);
}

}  // namespace
}  // namespace lumio
