/*
 * Runs handleQSCommand over a table of command and argument pairs and checks its return value
 * together with what reached the host. RecordingTarget plays the host, storing the flags and menu
 * setting it is given and counting relayouts and full-screen queries. Each row gets a new target,
 * so the counts belong to one command.
 */
#include "shell/ios/HostCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace ios {
namespace {

class RecordingTarget final : public HostCommandTarget {
public:
    [[nodiscard]] uint32_t stageFlags() const override { return flags; }
    void setStageFlagsAndRelayout(uint32_t value) override {
        flags = value;
        ++relayouts;
    }
    void setShowDefaultContextMenu(bool show) override { showMenu = show; }
    [[nodiscard]] bool isFullScreen() const override {
        ++fullScreenQueries;
        return false;
    }

    uint32_t flags = 16 | 64;  // top left, show all
    int relayouts = 0;
    // Empty until the setter runs, which tells a command that left the menu alone from one that
    // turned it off.
    std::optional<bool> showMenu;
    // Mutable because isFullScreen is const and still has to count its calls.
    mutable int fullScreenQueries = 0;
};

TEST(HostCommandsTest, Commands) {
    struct Case {
        const char* command;
        const char* args;
        bool handled;
        uint32_t flags;
        std::optional<bool> showMenu;
        int fullScreenQueries;
    };
    constexpr uint32_t kTopLeft = 16 | 64;
    const std::vector<Case> cases{
        {"QSCommand:quit", "", false, kTopLeft, std::nullopt, 0},
        {"  qscommand:AllowScale", "false", true, kTopLeft | 3, std::nullopt, 0},
        {"QSCommand:allowscale", "yes", true, kTopLeft, std::nullopt, 0},
        {"QSCommand:allowscale", "2.5", true, kTopLeft, std::nullopt, 0},
        {"QSCommand:showmenu", "0", true, kTopLeft, false, 0},
        {"QSCommand:showmenu", "YES", true, kTopLeft, true, 0},
        {"QSCommand:showmenu", "maybe", true, kTopLeft, false, 0},
        {"QSCommand:fullscreen", "toggle", true, kTopLeft, std::nullopt, 1},
        {"QSCommand:fullscreen", "true", true, kTopLeft, std::nullopt, 0},
        {"QSCommand:exec", "/bin/sh", false, kTopLeft, std::nullopt, 0},
        {"QSCommand:trapAllKeys", "true", true, kTopLeft, std::nullopt, 0},
        {"QSCommand:somethingElse", "x", true, kTopLeft, std::nullopt, 0},
        {"allowscale", "false", false, kTopLeft, std::nullopt, 0},
        {"", "", false, kTopLeft, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        // The start value is 80 | 1 = 81, so "false" must give 83 and "yes" 80, and neither can
        // pass by leaving the flags alone.
        target.flags = kTopLeft | 1;  // no border, so that both scale modes show
        const bool handled = handleQSCommand(c.command, c.args, target);
        EXPECT_EQ(handled, c.handled) << c.command;
        // Without its first letter the search matches both AllowScale and allowscale; c.handled
        // leaves out the bare "allowscale" row, which must change nothing.
        const bool scaled = std::string_view(c.command).find("llow") != std::string_view::npos && c.handled;
        EXPECT_EQ(target.flags, scaled ? c.flags : (kTopLeft | 1)) << c.command << " " << c.args;
        EXPECT_EQ(target.relayouts, scaled ? 1 : 0) << c.command;
        EXPECT_EQ(target.showMenu, c.showMenu) << c.command << " " << c.args;
        EXPECT_EQ(target.fullScreenQueries, c.fullScreenQueries) << c.command << " " << c.args;
    }
}

}  // namespace
}  // namespace ios
