// The shared player's multitouch settings: input modes, the gesture list and touch points, with and
// without the platform's touch support. The cases are the player's own rules (no independent oracle).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using MultitouchSettingsTest = PlayerFixture;

TEST_F(MultitouchSettingsTest, InputModesWithAndWithoutTouchSupport) {
    struct Case {
        bool touch;
        uint32_t mode;
        bool accepted;
        uint32_t modeAfter;
        uint32_t processModesAfter;
    };
    // Each case starts from a player in mode 0 with process modes 0.
    const Case cases[] = {
        {true, 1, true, 1, 1},
        {true, 2, true, 2, 2},
        {true, 7, true, 7, 7},    // with touch support any mode is stored
        {false, 0, true, 0, 0},   // mode 0 always succeeds
        {false, 1, false, 0, 0},  // nothing is supported without touch
        {false, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.touch ? " with touch" : " without touch"));
        globals_.touchSupported = c.touch;
        globals_.inputModes = 0;
        TestPlayer& player = makePlayer();
        EXPECT_EQ(player.setInputMode(c.mode), c.accepted);
        EXPECT_EQ(player.inputMode, c.modeAfter);
        EXPECT_EQ(globals_.inputModes, c.processModesAfter);
        EXPECT_EQ(player.supportedInputModes(), c.touch ? c.modeAfter : 0u);
        EXPECT_EQ(player.maxTouchPoints(), c.touch ? 5 : 0);
    }
}

TEST_F(MultitouchSettingsTest, TheGestureListIsMadeOnceAndHandedOutAsACopy) {
    globals_.touchSupported = true;
    TestPlayer& player = makePlayer();
    // Not in gesture mode: no list yet.
    EXPECT_TRUE(player.copySupportedGestures().empty());
    ASSERT_TRUE(player.setInputMode(CorePlayer::kGestureInputMode));
    std::vector<std::string> gestures = player.copySupportedGestures();
    EXPECT_EQ(gestures, (std::vector<std::string>{"gestureSwipe", "gestureZoom", "gesturePan", "gestureRotate",
                                                  "gestureTwoFingerTap", "gesturePressAndTap"}));
    gestures.clear();
    EXPECT_EQ(player.copySupportedGestures().size(), 6u);

    // Content's own list replaces it and raises the process gesture flag; an empty one clears both.
    const std::vector<std::string> mine{"gesturePan"};
    globals_.inputModes = 0;
    player.setSupportedGestures(&mine);
    EXPECT_EQ(player.copySupportedGestures(), mine);
    EXPECT_EQ(globals_.inputModes & 2u, 2u);
    const std::vector<std::string> none;
    player.setSupportedGestures(&none);
    EXPECT_TRUE(player.copySupportedGestures().empty());
    EXPECT_EQ(globals_.inputModes & 2u, 0u);
    player.setSupportedGestures(&mine);
    player.setSupportedGestures(nullptr);
    EXPECT_TRUE(player.copySupportedGestures().empty());
    EXPECT_EQ(globals_.inputModes & 2u, 0u);
}

}  // namespace
}  // namespace lumio::testing
