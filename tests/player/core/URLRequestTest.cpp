#include "player/core/URLRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

std::unique_ptr<URLRequest> request(const std::string& url, const std::string& window, std::size_t headerLength = 0) {
    auto made = std::make_unique<URLRequest>();
    made->url = url;
    made->window = window;
    made->headers.assign(headerLength, 'h');
    return made;
}

// A request into the window as the natives make it: the level the window names is read at once.
std::unique_ptr<URLRequest> windowRequest(const TestPlayer& player, const std::string& url, const std::string& window) {
    auto made = request(url, window);
    made->level = windowLevel(player, window);
    return made;
}

using URLRequestTest = PlayerFixture;

TEST_F(URLRequestTest, TheQueueRefusesLongHeadersAndDispatchesInOrder) {
    TestPlayer& player = makePlayer();
    EXPECT_TRUE(player.queueURLRequest(request("http://a/1", "_blank", PendingURLRequests::kMaxHeaderLength - 1)));
    EXPECT_FALSE(player.queueURLRequest(request("http://a/2", "_blank", PendingURLRequests::kMaxHeaderLength)));
    // Without a window or a URL a request goes nowhere.
    EXPECT_TRUE(player.queueURLRequest(request("http://a/3", "")));
    EXPECT_TRUE(player.queueURLRequest(request("", "_self")));
    EXPECT_TRUE(player.queueURLRequest(request("http://a/4", "_self")));
    EXPECT_EQ(player.pendingURLRequestCount(), 4u);
    player.processURLRequests(false);
    EXPECT_EQ(player.record.navigations, (std::vector<std::string>{"_blank http://a/1", "_self http://a/4"}));
    EXPECT_EQ(player.pendingURLRequestCount(), 0u);
}

// Host commands need no window: they go, with their arguments, to the command handler (the prefix in
// any case) and never navigate.
TEST_F(URLRequestTest, HostCommandsGoToTheCommandHandler) {
    TestPlayer& player = makePlayer();
    auto command = request("QSCommand:allowscale", "");
    command->arguments = "false";
    ASSERT_TRUE(player.queueURLRequest(std::move(command)));
    ASSERT_TRUE(player.queueURLRequest(request("qscommand:showmenu", "_blank")));
    ASSERT_TRUE(player.queueURLRequest(request("QSCommand", "")));
    player.processURLRequests(false);
    EXPECT_EQ(player.record.commands, (std::vector<std::string>{"QSCommand:allowscale false", "qscommand:showmenu"}));
    EXPECT_TRUE(player.record.navigations.empty());
}

TEST_F(URLRequestTest, ClosingDropsEveryRequest) {
    TestPlayer& player = makePlayer();
    ASSERT_TRUE(player.queueURLRequest(request("http://a/1", "_blank")));
    player.processURLRequests(true);
    EXPECT_TRUE(player.record.navigations.empty());
    EXPECT_EQ(player.pendingURLRequestCount(), 0u);
}

// A window that names a level loads into it (an empty URL unloads it) instead of navigating; level
// names follow the player's level rules, and levels past the last allowed one are refused.
TEST_F(URLRequestTest, LevelWindowsLoadAndUnloadInsteadOfNavigating) {
    TestPlayer& player = makePlayer();
    auto owned = std::make_unique<TestContent>();
    TestContent& content = *owned;
    player.setContent(std::move(owned));
    player.setRootMovieStarted(true);
    const struct {
        const char* url;
        const char* window;
    } requests[] = {
        {"second.lmv", "_level1"},  {"third.lmv", "_level12/"},     {"", "_level1"},
        {"a.lmv", "_level2130706428"}, {"b.lmv", "_level2130706429"}, {"c.lmv", "_level1x"},
        {"d.lmv", "_level"},        {"e.lmv", "_lumio3"},           {"f.lmv", "_level0"},
    };
    for (const auto& r : requests) ASSERT_TRUE(player.queueURLRequest(windowRequest(player, r.url, r.window)));
    // URLs of up to 4094 characters load; a multi-byte character counts once.
    const std::string longest = "x/" + std::string(4092 - 4, 'a') + "\u00e9.lm";
    ASSERT_TRUE(player.queueURLRequest(windowRequest(player, longest, "_level6")));
    ASSERT_TRUE(player.queueURLRequest(windowRequest(player, longest + "v", "_level7")));
    player.processURLRequests(false);
    EXPECT_EQ(content.levelCalls, (std::vector<std::string>{"load 1 second.lmv", "load 12 third.lmv", "unload 1",
                                                             "load 2130706428 a.lmv", "load 3 e.lmv",
                                                             "unload levels", "load 6 " + longest}));
    // Names that are no level navigate as windows.
    EXPECT_EQ(player.record.navigations, (std::vector<std::string>{"_level1x c.lmv", "_level d.lmv"}));
    // A movie into level 0 replaces the root movie, the content reset first.
    EXPECT_EQ(player.record.rootMovies, (std::vector<std::string>{"f.lmv"}));
    EXPECT_FALSE(player.rootMovieStarted());
    player.setRootMovieStarted(true);
    // An empty URL into level 0 resets the content.
    ASSERT_TRUE(player.queueURLRequest(windowRequest(player, "", "_level0")));
    player.processURLRequests(false);
    EXPECT_FALSE(player.rootMovieStarted());
}

// One batch of requests for level 0: only a request that finds the root movie holding content resets it,
// so a later load into level 0 keeps what the batch loaded into another level in between. Every request
// reaches the host, which keeps the last; an unload asks it to let the root movie go.
TEST_F(URLRequestTest, ABatchOfLevelZeroRequestsResetsTheContentOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> requests;
        std::vector<std::string> levelCalls;
        std::vector<std::string> rootMovies;
    };
    const Case cases[] = {
        {"two loads",
         {{"a.lmv", "_level0"}, {"b.lmv", "_level1"}, {"c.lmv", "_level0"}},
         {"unload levels", "load 1 b.lmv"},
         {"a.lmv", "c.lmv"}},
        {"unload then load", {{"", "_level0"}, {"c.lmv", "_level0"}}, {"unload levels"}, {"(released)", "c.lmv"}},
        {"load then unload",
         {{"a.lmv", "_level0"}, {"", "_level0"}},
         {"unload levels", "unload levels"},
         {"a.lmv", "(released)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(30, &content);
        EXPECT_TRUE(player.rootHoldsContent());
        for (const auto& [url, window] : c.requests) ASSERT_TRUE(player.queueURLRequest(windowRequest(player, url, window)));
        player.processURLRequests(false);
        EXPECT_EQ(content->levelCalls, c.levelCalls);
        EXPECT_EQ(player.record.rootMovies, c.rootMovies);
        EXPECT_FALSE(player.rootHoldsContent());
        // The host's new content holds the root movie again: its first load into level 0 resets it.
        auto next = std::make_unique<TestContent>();
        TestContent& installed = *next;
        player.setContent(std::move(next));
        ASSERT_TRUE(player.queueURLRequest(windowRequest(player, "d.lmv", "_level0")));
        player.processURLRequests(false);
        EXPECT_EQ(installed.levelCalls, (std::vector<std::string>{"unload levels"}));
    }
}

// The frame's requests go out after its queued work: a load into level 0 comes after the old content's
// queued actions of that frame, which ran once per frame; the host takes the movie, and the content
// reset that follows drops the VM's queued frame work.
TEST_F(URLRequestTest, ALevelZeroLoadComesAfterItsFramesQueuedWork) {
    TestPlayer& player = startedPlayer(30);
    std::vector<std::string> events;
    player.events = &events;
    auto owned = std::make_unique<TestVm>(&events);
    TestVm& vm = *owned;
    player.setVm(std::move(owned));
    player.doPlay(false);
    ASSERT_EQ(events, (std::vector<std::string>{"vm runs queued actions"}));
    ASSERT_TRUE(player.queueURLRequest(windowRequest(player, "f.lmv", "_level0")));
    player.doPlay(false);
    EXPECT_EQ(events, (std::vector<std::string>{"vm runs queued actions", "vm runs queued actions",
                                                "root movie f.lmv", "vm drops queued frame work"}));
    EXPECT_EQ(vm.enterFrames, 2);
    // The log goes with this test: the VM that notes into it goes first.
    player.setVm(nullptr);
    player.events = nullptr;
}

// A worker refuses level 0, loading into it or unloading it: its content goes on playing.
TEST_F(URLRequestTest, AWorkerRefusesLevelZero) {
    TestPlayer& master = makePlayer();
    TestPlayer& worker = makePlayer(&master);
    worker.setRootMovieStarted(true);
    ASSERT_TRUE(worker.queueURLRequest(windowRequest(worker, "f.lmv", "_level0")));
    ASSERT_TRUE(worker.queueURLRequest(windowRequest(worker, "", "_level0")));
    worker.processURLRequests(false);
    EXPECT_TRUE(worker.record.rootMovies.empty());
    EXPECT_TRUE(worker.rootMovieStarted());
}

TEST(PendingURLRequestsTest, RequestsQueuedWhileProcessingWaitForTheNextRound) {
    PendingURLRequests pending;
    ASSERT_TRUE(pending.queue(request("http://a/1", "w")));
    std::vector<std::string> seen;
    const int32_t dispatched = pending.process(false, [&](const URLRequest& r) {
        seen.push_back(r.url);
        (void)pending.queue(request("http://a/later", "w"));
    });
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"http://a/1"}));
    EXPECT_EQ(pending.size(), 1u);
}

}  // namespace
}  // namespace lumio::testing
