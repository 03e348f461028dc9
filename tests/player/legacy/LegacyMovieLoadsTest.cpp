#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "net/security/SecurityContextTable.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "player/legacy/natives/LegacyMovieClipLoader.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/LevelMovies.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyClipFixture.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kMovieClipLoaderClassId = 112;
constexpr uint32_t kDataTransferClassId = 301;

// The movie-clip loader on a real player: its requests reach the player's queue and its levels.
class LegacyMovieLoadsTest : public LegacyClipFixture {
protected:
    ScriptAtom callLoader(MovieClipLoaderMethod method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                          bool constructing = false) {
        return callNative(kMovieClipLoaderClassId, static_cast<uint32_t>(method), self, args, constructing);
    }
    ScriptAtom callNative(uint32_t classId, uint32_t method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                          bool constructing = false) {
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, method, constructing, &function));
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack.push(*arg);
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), stack, static_cast<int32_t>(args.size()), self,
                                                 constructing, nullptr));
        return stack.pop().unwrapped();
    }
    ScriptAtom newLoader() {
        ScriptAtom loader;
        loader.makeObject(runtime().newLegacyObject(0));
        return callLoader(MovieClipLoaderMethod::kConstructor, loader, {}, true);
    }
    // The player's answer for a target's movie as "loaded/total", "none" without one. (The player's
    // runtime has no name table yet, so the progress object's properties cannot be read here.)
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
    EXPECT_EQ(progressOf("/clip"), "none") << "clips are not answered";
    EXPECT_NE(NativeCallRecord::objectOfValue(callLoader(MovieClipLoaderMethod::kGetProgress, loader, {ScriptAtom(0)})),
              nullptr);

    EXPECT_TRUE(callLoader(MovieClipLoaderMethod::kLoadClip, loader, {text("missing.lmv"), ScriptAtom(4 << 3)}).toBoolean(runtime()));
    EXPECT_EQ(levels().find(4), nullptr) << "the request waits for the end of the frame";
    player_->processURLRequests(false);
    ASSERT_NE(levels().find(4), nullptr);
    // Nothing arrived yet and the length is unknown.
    EXPECT_EQ(progressOf("_level4"), "0/-1");

    EXPECT_TRUE(callLoader(MovieClipLoaderMethod::kUnloadClip, loader, {text("_level4")}).toBoolean(runtime()));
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
    struct Case {
        SecurityContext* sender;
        std::string url;
        bool userAction;
        bool navigated;
    };
    // The request's URL is refused from 8192 characters on.
    const std::string longest = "http://other.lan/" + std::string(8191 - 17, 'p');
    const Case cases[] = {
        {remote, "http://other.lan/page", false, false},
        {remote, "http://other.lan/page", true, true},
        {local, "http://other.lan/page", true, false},
        {local, "javascript:alert(1)", true, false},
        // Local-with-file content may not script the page, so it sends the host no command.
        {local, "QSCommand:secret", true, false},
        {remote, longest, true, true},
        {remote, longest + "p", true, false},
    };
    for (const Case& c : cases) {
        player_->record.navigations.clear();
        player_->record.commands.clear();
        ScriptAtom vars;
        vars.makeObject(runtime().newLegacyObject(0));
        const ScriptAtom url = text(c.url.c_str());
        const ScriptAtom window = text("_blank");
        // POST keeps the URL as it is (a GET would add the body as its query).
        const ScriptAtom method = text("POST");
        // Only the send runs in the sender's context: the objects of the test outlive its contexts.
        runtime().setCurrentSecurityContext(c.sender);
        player_->userInitiated = c.userAction;
        const ScriptAtom sent = callNative(kDataTransferClassId, static_cast<uint32_t>(LegacyDataTransferMethod::kSend),
                                           vars, {url, window, method});
        runtime().setCurrentSecurityContext(nullptr);
        EXPECT_TRUE(sent.toBoolean(runtime()));
        player_->processURLRequests(false);
        EXPECT_EQ(player_->record.navigations.size(), c.navigated ? 1u : 0u) << c.url.size() << " " << c.userAction;
        EXPECT_TRUE(player_->record.commands.empty()) << c.url.size();
    }
    player_->userInitiated = false;
}

}  // namespace
}  // namespace lumio::testing
