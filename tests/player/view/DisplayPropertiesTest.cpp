// The player's display-property setter by number: the node properties reach the display layer's
// setter in legacy units, the player-wide ones change the player and its main stage. The cases are
// the player's own rules (no independent oracle for them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerVm.h"
#include "api/display/DisplayObjectObject.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using PropertyLog = std::vector<std::string>;

// A VM whose node properties go to the display layer's setter, each call noted.
class NodePropertyVm final : public QuietVm {
public:
    explicit NodePropertyVm(PropertyLog& log) : log_(log) {}
    void setNodeDisplayProperty(SObject& node, int32_t number, double value) override {
        char text[64];
        std::snprintf(text, sizeof text, "%s %d=%g", node.name.c_str(), number, value);
        log_.emplace_back(text);
        vexcore::DisplayObjectObject::setLegacyNodeProperty(node, number, value, nullptr);
    }

private:
    PropertyLog& log_;
};

// A main stage that notes what the player asks of it.
class PropertyStages final : public FrameStages {
public:
    PropertyStages(PropertyLog& log, SObject* root) : log_(log), root_(root) {}
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    void clearStageVideos() override { log_.push_back("stage videos cleared"); }
    void dropContentState() override { log_.push_back("stage content dropped"); }
    void layOutAfterReset() override { log_.push_back("stage laid out"); }
    SObject* rootNode() override { return root_; }
    void qualityChanged() override { log_.push_back("layout"); }
    void setShowsFocusRects(bool shown) override { log_.push_back(shown ? "focus rects on" : "focus rects off"); }
    void invalidateMainView() override { log_.push_back("redraw"); }
    void setRedrawRegionColor(uint32_t argb) override {
        char text[32];
        std::snprintf(text, sizeof text, "outline %08x", argb);
        log_.emplace_back(text);
    }

private:
    PropertyLog& log_;
    SObject* root_;
};

class DisplayPropertiesTest : public PlayerFixture {
protected:
    TestPlayer& playerWithStage() {
        TestPlayer& player = makePlayer();
        player.setVm(std::make_unique<NodePropertyVm>(log));
        player.setStages(&stages);
        return player;
    }
    void TearDown() override {
        for (TestPlayer* player : withStages) player->setStages(nullptr);
        PlayerFixture::TearDown();
    }

    TreeTestHost tree;
    SObject* root = tree.node("root");
    PropertyLog log;
    PropertyStages stages{log, root};
    std::vector<TestPlayer*> withStages;
};

TEST_F(DisplayPropertiesTest, LegacyNamesByNumber) {
    EXPECT_STREQ(CorePlayer::legacyPropertyName(0), "_x");
    EXPECT_STREQ(CorePlayer::legacyPropertyName(10), "_rotation");
    EXPECT_STREQ(CorePlayer::legacyPropertyName(18), "_soundbuftime");
    EXPECT_STREQ(CorePlayer::legacyPropertyName(21), "_ymouse");
    EXPECT_EQ(CorePlayer::legacyPropertyName(22), nullptr);
    EXPECT_EQ(CorePlayer::legacyPropertyName(-1), nullptr);
}

TEST_F(DisplayPropertiesTest, NodePropertiesInLegacyUnits) {
    TestPlayer& player = playerWithStage();
    withStages.push_back(&player);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t number;
        double value;
        int32_t tx;
        int32_t alphaMultiply;
        bool visible;
    };
    // Each case starts from x 0, alpha 256, visible.
    const Case cases[] = {
        {"x 10.07 pixels is 201 twips", 0, 10.07, 201, 256, true},
        {"x NaN is 0", 0, nan, 0, 256, true},
        {"x beyond the int range saturates", 0, 1e300, INT32_MAX, 256, true},
        {"alpha 50 percent", 6, 50.0, 0, 128, true},
        {"alpha NaN is 0", 6, nan, 0, 0, true},
        {"hidden", 7, 0.0, 0, 256, false},
        {"negative width changes nothing", 8, -1.0, 0, 256, true},
        {"total frames is read-only", 5, 3.0, 0, 256, true},
        {"target is read-only", 11, 3.0, 0, 256, true},
        {"quality is not set by number", 19, 3.0, 0, 256, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SObject* node = tree.node("n");
        node->set(SObjectFlag::Visible);
        player.setDisplayProperty(node, c.number, c.value);
        EXPECT_EQ(node->matrix.tx, c.tx);
        EXPECT_EQ(node->auxiliary().colorTransform.channels.alpha.multiply, c.alphaMultiply);
        EXPECT_EQ(node->has(SObjectFlag::Visible), c.visible);
    }
    // Only the node's own numbers reach the display layer; the player-wide ones never touch the stage here.
    EXPECT_EQ(log, (PropertyLog{"n 0=10.07", "n 0=nan", "n 0=1e+300", "n 6=50", "n 6=nan", "n 7=0", "n 8=-1"}));
    log.clear();
    player.setDisplayProperty(nullptr, 0, 5.0);
    player.setDisplayProperty(nullptr, 16, 0.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(DisplayPropertiesTest, PlayerWideProperties) {
    TestPlayer& player = playerWithStage();
    withStages.push_back(&player);
    // High quality: off, on again, best; the stage is laid out again only when something changed.
    player.setDisplayProperty(root, 16, 0.0);
    EXPECT_FALSE(player.highQuality());
    player.setDisplayProperty(root, 16, 0.0);
    player.setDisplayProperty(root, 16, 1.0);
    EXPECT_TRUE(player.highQuality());
    EXPECT_FALSE(player.bestQuality());
    player.setDisplayProperty(root, 16, 2.0);
    EXPECT_TRUE(player.bestQuality());
    player.setDisplayProperty(root, 16, 2.0);
    player.setDisplayProperty(root, 17, 0.0);
    player.setDisplayProperty(root, 17, 1.0);
    EXPECT_EQ(log, (PropertyLog{"layout", "layout", "layout", "focus rects off", "focus rects on"}));
    // The sound buffer time is truncated seconds, saturating.
    const struct {
        double value;
        int32_t seconds;
    } times[] = {{7.9, 7}, {-2.5, -2}, {std::numeric_limits<double>::quiet_NaN(), 0}, {1e12, INT32_MAX}};
    for (const auto& t : times) {
        player.setDisplayProperty(root, 18, t.value);
        EXPECT_EQ(player.soundBufferTime(), t.seconds) << t.value;
    }
}

TEST_F(DisplayPropertiesTest, AResetPutsTheRootBackUnlessThePlayerQuits) {
    TestPlayer& player = playerWithStage();
    withStages.push_back(&player);
    root->matrix.tx = 40;
    player.resetContent(false);
    EXPECT_EQ(log, (PropertyLog{"stage videos cleared", "root 10=0", "root 2=100", "root 3=100",
                                "stage content dropped", "stage laid out"}));
    // The quit's reset leaves the root as it is and does not lay the stage out again.
    log.clear();
    player.requestShutdown();
    ASSERT_TRUE(player.checkQuit());
    EXPECT_EQ(log, (PropertyLog{"stage videos cleared", "stage content dropped"}));
}

TEST_F(DisplayPropertiesTest, FrameMovesRedrawTheMainView) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(24, &content);
    player.setStages(&stages);
    withStages.push_back(&player);
    player.gotoFrameAndRedraw(0);
    player.gotoFrameAndRedraw(4);
    EXPECT_EQ(content->frameMoves, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(log, (PropertyLog{"redraw", "redraw"}));
}

// The profiler's redraw regions: the colour reaches the stages opaque each time; only turning them
// off after they were on redraws the stages whole.
TEST_F(DisplayPropertiesTest, RedrawRegionsOutlineOpaqueAndClearWhenTurnedOff) {
    TestPlayer& player = playerWithStage();
    withStages.push_back(&player);
    player.showRedrawRegions(false, 0x123456);
    EXPECT_FALSE(player.showsRedrawRegions());
    player.showRedrawRegions(true, 0x8000FF00);
    EXPECT_TRUE(player.showsRedrawRegions());
    player.showRedrawRegions(true, 0x0000FF);
    player.showRedrawRegions(false, 0xFF0000);
    EXPECT_FALSE(player.showsRedrawRegions());
    EXPECT_EQ(log, (PropertyLog{"outline ff123456", "outline ff00ff00", "outline ff0000ff", "outline ffff0000", "redraw"}));
}

}  // namespace
}  // namespace lumio::testing
