// The player's render mode from the application descriptor, and a view taking it at construction.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "player/core/FrameStages.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A player whose descriptor holds the initial-window texts a test gives.
class DescriptorPlayer final : public CorePlayer {
public:
    // With no master the player takes its mode from its own descriptor texts; passing one makes it
    // a player that copies the master's mode.
    DescriptorPlayer(ProcessGlobals& globals, pelgc::GC& gc, CorePlayer* master = nullptr)
        : CorePlayer(globals, gc, master) {}

    // Counts each lookup, found or not, so a test can tell a remembered mode from a second read. A
    // missing entry answers nullopt, which keeps "not in the descriptor" apart from an empty text.
    [[nodiscard]] std::optional<std::string> descriptorInitialWindowText(std::string_view name) const override {
        ++descriptorReads;
        auto found = texts.find(std::string(name));
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // Records the question and agrees to whatever was wanted, so depthAndStencilWanted() can be
    // compared with the recorded value.
    [[nodiscard]] bool acceptDepthAndStencil(bool wanted) override {
        depthAndStencilAsked = wanted;
        return wanted;
    }

    std::map<std::string, std::string> texts;
    // Mutable because the lookup that counts is a const override.
    mutable int32_t descriptorReads = 0;
    // Empty until the player asks, so "never asked" and "asked with false" stay two different
    // results.
    std::optional<bool> depthAndStencilAsked;
};

// Records the modes handed to the stages.
class RenderModeTestStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t mode) override { modes.push_back(mode); }
    std::vector<uint32_t> modes;
};

using RenderModeTest = PlayerFixture;

TEST_F(RenderModeTest, DescriptorNamesSelectModesExactly) {
    struct Case {
        std::optional<std::string> renderMode;
        std::optional<std::string> depthAndStencil;
        uint32_t expectedMode;
        std::optional<bool> expectedDepthAndStencilAsk;
    };
    // In the last column nullopt means the question was never put, while false means it was put
    // with depth and stencil not wanted: "TRUE" counts as wanted, "yes" and a missing entry do
    // not.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, std::nullopt},
        {"auto", std::nullopt, 0, std::nullopt},
        {"cpu", "true", 1, std::nullopt},  // depth and stencil is read for "direct" only
        {"gpu", std::nullopt, 2, std::nullopt},
        {"direct", "TRUE", 3, true},
        {"direct", "yes", 3, false},
        {"direct", std::nullopt, 3, false},
        {"GPU", std::nullopt, 0, std::nullopt},  // names are matched exactly
        {"software", std::nullopt, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderMode.value_or("(none)"));
        // Each row needs a new player, because a mode once read is kept and would carry over into
        // the next row.
        auto owned = std::make_unique<DescriptorPlayer>(globals_, gc());
        DescriptorPlayer& player = *owned;
        // An absent text is left out of the map, so the lookup answers nullopt instead of an empty
        // string.
        if (c.renderMode) player.texts["renderMode"] = *c.renderMode;
        if (c.depthAndStencil) player.texts["depthAndStencil"] = *c.depthAndStencil;
        // This call has to come first: it reads the descriptor and puts the depth and stencil
        // question that the next two checks look at.
        EXPECT_EQ(player.renderMode(), c.expectedMode);
        EXPECT_EQ(player.depthAndStencilAsked, c.expectedDepthAndStencilAsk);
        EXPECT_EQ(player.depthAndStencilWanted(), c.expectedDepthAndStencilAsk.value_or(false));
        // The value is known after the first read, also when the descriptor named none.
        const int32_t reads = player.descriptorReads;
        (void)player.renderMode();
        EXPECT_EQ(player.descriptorReads, reads);
    }
}

TEST_F(RenderModeTest, OtherPlayersCopyTheMastersModeAndChangesReachTheStages) {
    auto ownedMaster = std::make_unique<DescriptorPlayer>(globals_, gc());
    DescriptorPlayer& master = *ownedMaster;
    master.texts["renderMode"] = "direct";
    // Declared after the master, so the worker is destroyed before the player it was given.
    auto ownedWorker = std::make_unique<DescriptorPlayer>(globals_, gc(), &master);
    DescriptorPlayer& worker = *ownedWorker;
    // A worker that read its own text would answer 1; the 3 and the zero reads below show that the
    // master's "direct" was used.
    worker.texts["renderMode"] = "cpu";
    EXPECT_EQ(worker.renderMode(), 3u);
    EXPECT_EQ(worker.descriptorReads, 0);

    RenderModeTestStages stages;
    master.setStages(&stages);
    master.setRenderMode(3);  // unchanged: the stages hear nothing
    master.setRenderMode(1);
    master.setRenderMode(2);
    EXPECT_EQ(stages.modes, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(master.renderMode(), 2u);
}

TEST_F(RenderModeTest, LevelsNamedByTargetTexts) {
    struct Case {
        std::u16string text;
        bool allowFraction;
        int32_t version;
        double level;  // NaN: not a number
    };
    const double nan = std::nan("");
    // In these rows -1 stands for a text that names no level, yet "_level-2" gives -2, so a
    // negative result is not by itself a failed parse. With allowFraction on, a text without
    // digits gives NaN.
    const Case cases[] = {
        {u"_level3", false, 10, 3},
        {u"_level3/", false, 10, 3},
        {u"_level12.5", false, 10, 12.5},
        {u"_level-2", false, 10, -2},
        {u"_level3a", false, 10, -1},   // a letter after the digits
        {u"_level3.1.2", false, 10, -1},  // a second point
        {u"_level3/x", false, 10, -1},  // "/" that does not end the text
        {u"_lumio4", false, 10, 4},
        {u"_LEVEL5", false, 6, 5},  // case is ignored before version 7
        {u"_LEVEL5", false, 7, -1},
        {u"_level2.75", true, 10, 2.75},
        {u"_levelx", true, 10, nan},
        {u"level3", false, 10, -1},
    };
    for (const Case& c : cases) {
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(24, &content);
        // The version is changed after the player has started, so the lookup has to use the
        // content's version at the time of the call.
        content->version = c.version;
        const double level = player.levelOfTarget(c.text, c.allowFraction);
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on the right answer.
        if (std::isnan(c.level)) {
            EXPECT_TRUE(std::isnan(level));
        } else {
            // The texts are plain ASCII, so narrowing each char16_t to char loses nothing in the
            // message.
            EXPECT_EQ(level, c.level) << std::string(c.text.begin(), c.text.end()) << " v" << c.version;
        }
    }
}

}  // namespace
}  // namespace lumio::testing
