#include <gtest/gtest.h>


#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "player/legacy/natives/LegacyMovieClipLoader.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/LevelMovies.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"
#include "tests/player/legacy/LegacyLoopbackServer.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kMovieClipLoaderClassId = 112;
constexpr uint32_t kDataTransferClassId = 301;

// The movie-clip loader on a real player: its requests reach the player's queue and its levels.
class LegacyMovieLoadsTest : public LegacyLoadsFixture {
protected:
    ScriptAtom callLoader(MovieClipLoaderMethod method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                          bool constructing = false) {
        return callNative(kMovieClipLoaderClassId, static_cast<uint32_t>(method), self, args, constructing);
    }
    ScriptAtom newLoader() {
        ScriptAtom loader;
        loader.makeObject(runtime().newLegacyObject(0));
        return callLoader(MovieClipLoaderMethod::kConstructor, loader, {}, true);
    }
    // The player's answer for a target's movie as "loaded/total", "none" without one.
    std::string progressOf(const char* target) {
        double loaded = 0;
        double total = 0;
        if (!runtime().movieLoadProgress(target, &loaded, &total)) return "none";
        return std::to_string(static_cast<int>(loaded)) + "/" + std::to_string(static_cast<int>(total));
    }
    [[nodiscard]] LevelMovies& levels() { return content_->levelMovies(); }
};

TEST_F(LegacyMovieLoadsTest, LevelLoadsAndUnloadsGoThroughThePlayersQueue) {
    loadMovie(8);
    const ScriptAtom loader = newLoader();
    const std::string rootBytes = std::to_string(content_->rootMovie().dataLength());
    EXPECT_EQ(progressOf("_level0"), rootBytes + "/" + rootBytes);
    EXPECT_EQ(progressOf("_level4"), "none");
    EXPECT_EQ(progressOf("/clip"), "none") << "no movie was loaded into the clip";
    EXPECT_NE(NativeCallRecord::objectOfValue(callLoader(MovieClipLoaderMethod::kGetProgress, loader, {ScriptAtom(0)})),
              nullptr);

    // Loads into levels are made by content with a context; the objects of the test outlive it.
    SecurityTestHost host;
    SecurityContextTable table(host);
    vm_->rootContext = table.contextForURL(UrlResolution(kMovieUrl), 9, true, 1);
    runtime().setCurrentSecurityContext(vm_->rootContext);
    EXPECT_TRUE(callLoader(MovieClipLoaderMethod::kLoadClip, loader, {text("missing.lmv"), ScriptAtom(4 << 3)}).toBoolean(runtime()));
    EXPECT_EQ(levels().find(4), nullptr) << "the request waits for the end of the frame";
    player_->processURLRequests(false);
    ASSERT_NE(levels().find(4), nullptr);
    // Nothing arrived yet and the length is unknown.
    EXPECT_EQ(progressOf("_level4"), "0/-1");

    EXPECT_TRUE(callLoader(MovieClipLoaderMethod::kUnloadClip, loader, {text("_level4")}).toBoolean(runtime()));
    runtime().setCurrentSecurityContext(nullptr);
    player_->processURLRequests(false);
    EXPECT_EQ(levels().find(4), nullptr);
}

TEST_F(LegacyMovieLoadsTest, ClipTargetsAreNotTakenForBrowserWindows) {
    loadMovie(8);
    const ScriptAtom loader = newLoader();
    EXPECT_TRUE(callLoader(MovieClipLoaderMethod::kLoadClip, loader, {text("other.lmv"), text("_level0.clip")})
                    .toBoolean(runtime()));
    player_->processURLRequests(false);
    EXPECT_TRUE(levels().listOrder().empty());
    EXPECT_TRUE(player_->record.navigations.empty());
}

// Sends into browser windows follow the navigation rules of their sender, as navigateToURL does.
TEST_F(LegacyMovieLoadsTest, SendsToBrowserWindowsFollowTheNavigationRules) {
    loadMovie(8);
    SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    SecurityContext* local = table.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, 1);
    vm_->rootContext = table.contextForURL(UrlResolution(kMovieUrl), 9, true, 1);
    struct Case {
        SecurityContext* sender;
        std::string url;
        bool userAction;
        bool navigated;
        // A level window loads a movie there instead.
        const char* window = "_blank";
    };
    // The request's URL is refused from 8192 characters on.
    const std::string longest = "http://other.lan/" + std::string(8191 - 17, 'p');
    std::string accented = "http://other.lan/";
    for (int i = 0; i < 5000; ++i) accented += "\xC3\xA9";
    const Case cases[] = {
        {remote, "http://other.lan/page", false, false},
        {remote, "http://other.lan/page", true, true},
        {local, "http://other.lan/page", true, false},
        {local, "javascript:alert(1)", true, false},
        // Local-with-file content may not script the page, so it sends the host no command.
        {local, "QSCommand:secret", true, false},
        {remote, longest, true, true},
        {remote, longest + "p", true, false},
        // More than 8192 bytes in fewer characters: the limit counts characters.
        {remote, accented, true, true},
        // A blocked port and a local file are refused however the request is sent.
        {remote, "http://other.lan:25/page", true, false},
        {vm_->rootContext, "file:///home/u/x.lmv", true, false, "_level1"},
        // Only content that may script the root movie loads into its levels.
        {remote, "http://site.lan/x.lmv", false, false, "_level1"},
        {vm_->rootContext, "http://site.lan/x.lmv", false, true, "_level1"},
    };
    for (const Case& c : cases) {
        player_->record.navigations.clear();
        player_->record.commands.clear();
        ScriptAtom vars;
        vars.makeObject(runtime().newLegacyObject(0));
        const ScriptAtom url = text(c.url.c_str());
        const ScriptAtom window = text(c.window);
        const std::size_t levelsBefore = levels().listOrder().size();
        // POST keeps the URL as it is (a GET would add the body as its query).
        const ScriptAtom method = text("POST");
        // Only the send runs in the sender's context: the objects of the test outlive its contexts.
        runtime().setCurrentSecurityContext(c.sender);
        player_->userInitiated = c.userAction;
        const ScriptAtom sent = callNative(kDataTransferClassId, static_cast<uint32_t>(LegacyDataTransferMethod::kSend),
                                           vars, {url, window, method});
        runtime().setCurrentSecurityContext(nullptr);
        // A send into a level from content that may not script the root movie is refused at once.
        const bool refusedAtOnce = std::string(c.window) == "_level1" && c.sender != vm_->rootContext;
        EXPECT_EQ(sent.toBoolean(runtime()), !refusedAtOnce) << c.url;
        player_->processURLRequests(false);
        const std::size_t loaded = player_->record.navigations.size() + levels().listOrder().size() - levelsBefore;
        EXPECT_EQ(loaded, c.navigated ? 1u : 0u) << c.url.size() << " " << c.userAction << " " << c.window;
        EXPECT_TRUE(player_->record.commands.empty()) << c.url.size();
    }
    player_->userInitiated = false;
}

// A send with no window goes out on a stream of its own; nothing is loaded back.
TEST_F(LegacyMovieLoadsTest, AWindowlessSendReachesTheServer) {
    LoopbackServer server;
    ASSERT_FALSE(server.url().empty()) << "the loopback server did not come up";
    loadMovie(8);
    SecurityTestHost host;
    SecurityContextTable table(host);
    SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true, 1);
    ScriptAtom vars;
    vars.makeObject(runtime().newLegacyObject(0));
    const ScriptAtom url = text((server.url() + "/sink").c_str());
    runtime().setCurrentSecurityContext(remote);
    const ScriptAtom sent =
        callNative(kDataTransferClassId, static_cast<uint32_t>(LegacyDataTransferMethod::kSend), vars, {url});
    runtime().setCurrentSecurityContext(nullptr);
    EXPECT_TRUE(sent.toBoolean(runtime()));
    // The body is the object's text (a bare object: no toString method is found).
    char* body = atomToString(runtime(), vars);
    // Path, content type, Accept (none is sent) and body.
    const std::string expected = "/sink application/x-www-form-urlencoded - " + std::string(body);
    pelgc::systemFree(body);
    // The player runs its messages while the server is asked.
    std::future<std::string> received = std::async(std::launch::async, [&server] { return server.read("/last-post"); });
    while (received.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) player_->processMessages(10);
    EXPECT_EQ(received.get(), expected);
    player_->processURLRequests(false);
    EXPECT_TRUE(player_->record.navigations.empty());
}

}  // namespace
}  // namespace lumio::testing
