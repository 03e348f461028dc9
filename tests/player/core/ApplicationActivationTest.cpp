// The application's activation: the VM tells the listeners, a deactivation makes the stages save and
// clear their focus, and nothing happens before the main stage exists or once the quit was sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/FrameStages.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// Stages that log the focus requests into the shared event log.
class ActivationTestStages final : public FrameStages {
public:
    explicit ActivationTestStages(std::vector<std::string>& log) : log_(log) {}
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    void saveAndClearFocus() override { log_.emplace_back("stages save and clear the focus"); }

private:
    std::vector<std::string>& log_;
};

class ApplicationActivationTest : public PlayerFixture {
protected:
    // Outlives the fixture's players, whose VMs write into it until they are closed.
    std::vector<std::string> log;
};

TEST_F(ApplicationActivationTest, DeactivationTellsTheVmThenClearsTheFocus) {
    TestPlayer& player = makePlayer();
    player.setVm(std::make_unique<TestVm>(&log));
    ActivationTestStages stages(log);

    // No main stage yet: nothing happens.
    player.setApplicationActive(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(player.applicationActive());

    player.setStages(&stages);
    player.setApplicationActive(false);
    EXPECT_FALSE(player.applicationActive());
    player.setApplicationActive(true);
    EXPECT_TRUE(player.applicationActive());
    EXPECT_EQ(log, (std::vector<std::string>{"vm deactivates", "stages save and clear the focus", "vm activates"}));

    // Once the quit was sent (its content reset notes the VM's dropped frame work), nothing happens again.
    player.requestShutdown();
    (void)player.checkQuit();
    ASSERT_TRUE(player.quitSent());
    log.clear();
    player.setApplicationActive(false);
    EXPECT_TRUE(log.empty());
    player.setStages(nullptr);
}

}  // namespace
}  // namespace lumio::testing
