#include "shell/ios/CTWindow.h"
#include "tests/shell/ios/ShellPlayerFixture.h"

namespace ios::testing {
namespace {

class HostWindowTest : public ShellPlayerFixture {};

// The platform player's first attach carries the settings of a fresh window. A close asked for runs on
// the next turn of the loop (at once during the system's exit), once however often it is asked for; a
// window dropped before its close runs is not closed later.
TEST_F(HostWindowTest, TheFirstAttachHasDefaultSettingsAndACloseRunsOnce) {
    struct Case {
        bool systemExit;
        bool closedAtOnce;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        CTPlayer& player = makePlayer();
        ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
        CTWindow* window = player.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->settings(), CTWindowSettings{});
        EXPECT_TRUE(window->settings().resizable && window->settings().minimizable && window->settings().maximizable);
        const size_t timersBefore = loop_.pendingTimers();
        window->requestClose(c.systemExit);
        window->requestClose(c.systemExit);
        EXPECT_EQ(loop_.pendingTimers(), timersBefore + (c.closedAtOnce ? 0 : 1)) << c.systemExit;
        EXPECT_TRUE(window->isClosing());
        EXPECT_EQ(window->isClosed(), c.closedAtOnce) << c.systemExit;
        loop_.runFrame(nextFrame_++, [](uint64_t) {});
        EXPECT_TRUE(window->isClosed()) << c.systemExit;
        EXPECT_EQ(loop_.pendingTimers(), timersBefore) << c.systemExit;
    }
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    player.window()->requestClose(false);
    player.unloadMovie();
    players_.pop_back();
    loop_.runFrame(nextFrame_++, [](uint64_t) {});
}

}  // namespace
}  // namespace ios::testing
