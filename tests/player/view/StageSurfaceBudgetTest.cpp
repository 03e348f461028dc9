// The budget a player's stage window counts its cached surfaces in: the bitmaps' budget of the
// player's VM (one list for BitmapData, decoded images and cached surfaces), kept alive by the
// window; a player without a VM keeps none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/core/ProcessGlobals.h"
#include "player/view/PlayerStage.h"
#include "player/vm/PlayerMovieContent.h"
#include "render/bitmap/BitmapCache.h"
#include "render/window/WindowPlayer.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class StageSurfaceBudgetTest : public PlayerVmFixture {
protected:
    ProcessGlobals globals;
    VirtualClock clock;
};

TEST_F(StageSurfaceBudgetTest, TheWindowCountsItsSurfacesInTheVmsBitmapBudget) {
    const std::vector<uint8_t> bytes = blockFile(STAGE_SCENE_MOVIE);
    std::weak_ptr<BitmapCache> budget;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  PlayerMovieContent content(*player, &core, STAGE_SCENE_MOVIE);
                  owner.displayTree = &content;
                  content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                  content.streamDone(true);
                  {
                      PlayerStage withVm(*player, content, &core);
                      budget = core.bitmapCache();
                      ASSERT_NE(withVm.window().player(), nullptr);
                      EXPECT_EQ(withVm.window().player()->surfaceBudget(), core.bitmapCache().get());
                      // Held by the VM and by the window.
                      EXPECT_EQ(budget.use_count(), 2);
                  }
                  EXPECT_EQ(budget.use_count(), 1);
                  PlayerStage withoutVm(*player, content, nullptr);
                  EXPECT_EQ(withoutVm.window().player()->surfaceBudget(), nullptr);
                  owner.displayTree = nullptr;
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
