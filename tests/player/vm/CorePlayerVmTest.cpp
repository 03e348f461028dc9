#include <gtest/gtest.h>

#include <memory>

#include "api_glue.h"
#include "builtin_glue.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerTimelineScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/support/player/TestPlayer.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"

namespace lumio::testing {
namespace {

// A player's VM core made over the shared test player, as the player makes it on its first block.
class CorePlayerVmTest : public PlayerFixture {
protected:
    // Starts a core for player and hands it to the player; body runs inside the heap.
    void withPlayerVm(TestPlayer& player, const std::function<void(PlayerVmCore&)>& body) {
        CorePlayerVmOwner owner(player);
        EXPECT_TRUE(pelgc::runInsideHeap([&] {
            pelgc::GCOwnerScope scope(&gc());
            const EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(), nullptr, nullptr};
            PlayerVmCore::StartResult started = PlayerVmCore::create(owner, &gc(), blocks, {});
            ASSERT_EQ(started.error, "");
            PlayerVmCore& core = *started.core;
            player.setVm(std::move(started.core));
            body(core);
            // The owner goes with this scope: so does the core.
            player.setVm(nullptr);
        }));
    }
};

TEST_F(CorePlayerVmTest, TheCoreReadsItsPlayersApiLevelAndTimeLimitAndBecomesItsVm) {
    TestPlayer& player = makePlayer();
    player.apiVersion = 55;
    player.setScriptTimeout(2000);
    withPlayerVm(player, [&](PlayerVmCore& core) {
        EXPECT_EQ(player.vm(), &core);
        EXPECT_EQ(player.vm()->callStack(), &static_cast<vexcore::VmCore&>(core).callStack());
        EXPECT_EQ(core.defaultApiVersion(), 55);
        EXPECT_EQ(core.owner().scriptTimeLimitMillis(), 2000u);
        // Code outside any script frame runs under the player's record of the newest version.
        EXPECT_EQ(PlayerCompatibilityFlags::of(core.defaultCompatibilityFlags()),
                  &PlayerCompatibilityFlags::forVersion(vexcore::CompatibilityFlags::kDefaultLevel));
        EXPECT_FALSE(core.isScriptCallInProgress());
        EXPECT_EQ(core.runScriptEntry([&] { EXPECT_TRUE(core.isScriptCallInProgress()); }), nullptr);
        EXPECT_FALSE(core.isScriptCallInProgress());
    });
}

// The configuration's VM start settings reach every core a player makes.
TEST_F(CorePlayerVmTest, TheCoreTakesTheProcessStartSettings) {
    TestPlayer& player = makePlayer();
    ProcessGlobals& globals = player.globals();
    platform::CTGlobals::VmCoreInitialSettings& start = globals.vmCoreInitialSettings();
    const platform::CTGlobals::VmCoreInitialSettings saved = start;
    start.verboseFlags = vexcore::VmCore::kVerboseExecPolicy;
    start.bindingsCacheSize = 7;
    start.metadataCacheSize = 3;
    start.compilationMode = 1;
    globals.settings().verboseRules = "noSuchMethod";
    withPlayerVm(player, [](PlayerVmCore& core) {
        EXPECT_EQ(core.verboseFlags(), vexcore::VmCore::kVerboseExecPolicy);
        EXPECT_EQ(core.verboseOnlyRules(), "noSuchMethod");
        EXPECT_EQ(core.blockLoader().bindingsCache().capacity(), 7);
        EXPECT_EQ(core.blockLoader().metadataCache().capacity(), 3);
        EXPECT_EQ(core.settings.executionMode, 1);
    });
    start = saved;
    globals.settings().verboseRules.clear();
    withPlayerVm(player, [](PlayerVmCore& core) {
        EXPECT_EQ(core.verboseFlags(), 0u);
        EXPECT_EQ(core.blockLoader().bindingsCache().capacity(), 32);
        EXPECT_EQ(core.blockLoader().metadataCache().capacity(), 1);
    });
}

TEST_F(CorePlayerVmTest, OnlyTheMainPlayersCoreWatchesItsScripts) {
    TestPlayer& master = makePlayer();
    TestPlayer& worker = makePlayer(&master);
    withPlayerVm(master, [](PlayerVmCore& core) { EXPECT_TRUE(core.watchdogRunning()); });
    withPlayerVm(worker, [](PlayerVmCore& core) { EXPECT_FALSE(core.watchdogRunning()); });
}

// System.gc asks for a collection from the application's content and from any code while the runtime
// permits debugging; a remote movie's request is ignored otherwise. (The application's own requests
// were ignored: its privileged context is neither trusted nor of the application sandbox.) Engine
// code with no movie's code under it, as a timer calling the function it was handed, acts for no one.
TEST_F(CorePlayerVmTest, ACollectionIsAskedForByTheApplicationOrWhileDebugging) {
    TestPlayer& player = makePlayer();
    withPlayerVm(player, [&](PlayerVmCore& core) {
        RecordingMovieHost movieHost;
        PlayerTimelineScripts scripts(core);
        const SecurityContext* requester = core.securityContextTable().contextForURL(
            UrlResolution("http://site.lan/root.lmv"), 9, true, SecurityContextTable::kUseNetwork);
        ScriptPlayer application(movieHost, "app:/child.lmv");
        ScriptPlayer remote(movieHost, "http://site.lan/child.lmv");
        ASSERT_EQ(scripts.admitMovie(application, requester), 0);
        ASSERT_EQ(scripts.admitMovie(remote, requester), 0);
        PlayerCodeContext* applicationCode = core.codeContextForMovie(&application, 9);
        PlayerCodeContext* remoteCode = core.codeContextForMovie(&remote, 9);
        ASSERT_NE(applicationCode, nullptr);
        ASSERT_NE(remoteCode, nullptr);
        PlayerToplevel& toplevel = *core.engineToplevel();
        vexcore::Atom system = vexcore::kUndefinedAtom;
        vexcore::Atom gc = vexcore::kUndefinedAtom;
        ASSERT_EQ(core.runScriptEntry([&] {
            system =
                toplevel.getClassByNameIn(toplevel.domainEnv(), core.newStringLatin1("lumio.system.System"))->toAtom();
            gc = toplevel.getPublicProperty(system, core.internStringLatin1("gc"));
        }),
                  nullptr);
        ASSERT_TRUE(vexcore::isObjectAtom(gc));
        PlayerCodeContext* engineCode = core.engineCodeContext();
        const struct {
            PlayerCodeContext* caller;
            bool debugging;
            bool requested;
        } cases[] = {{applicationCode, false, true},
                     {remoteCode, false, false},
                     {remoteCode, true, true},
                     {engineCode, false, false},
                     {engineCode, true, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.caller == applicationCode ? "application"
                         : c.caller == engineCode    ? (c.debugging ? "engine, debugging" : "engine")
                                                     : (c.debugging ? "remote, debugging" : "remote"));
            player.globals().debuggingPermitted = c.debugging;
            core.gc()->policy().clearCollectionRequest();
            vexcore::CallFrame frame;
            frame.enterContext(core, c.caller);
            EXPECT_EQ(core.runScriptEntry([&] {
                vexcore::Atom receiver = system;
                (void)vexcore::atomObject(gc)->call(0, &receiver);
            }),
                      nullptr);
            frame.exit(core);
            EXPECT_EQ(core.gc()->policy().collectionRequested(), c.requested);
        }
        player.globals().debuggingPermitted = false;
        core.gc()->policy().clearCollectionRequest();
        core.forgetMovie(&application);
        core.forgetMovie(&remote);
    });
}

// The stage belongs to the root movie's content, whatever its sandbox: a remote root movie's code may
// reach it, a movie of another site loaded under it may not.
TEST_F(CorePlayerVmTest, TheStageBelongsToTheRootMoviesContent) {
    TestPlayer& player = makePlayer();
    withPlayerVm(player, [&](PlayerVmCore& core) {
        player.setContent(std::make_unique<PlayerMovieContent>(player, &core, "http://site.lan/root.lmv"));
        ScriptPlayer& root = static_cast<PlayerMovieContent&>(player.content()).rootMovie();
        RecordingMovieHost movieHost;
        PlayerTimelineScripts scripts(core);
        // Both movies' content is of the newer script generation, known before their headers came.
        for (const char* url : {"http://site.lan/root.lmv", "http://other.lan/child.lmv"}) {
            (void)core.securityContextTable().contextForURL(UrlResolution(url), 9, true,
                                                             SecurityContextTable::kUseNetwork);
        }
        const SecurityContext* rootContext = core.securityContextForMovie(root);
        ASSERT_NE(rootContext, nullptr);
        ScriptPlayer other(movieHost, "http://other.lan/child.lmv");
        ASSERT_EQ(scripts.admitMovie(other, rootContext), 0);
        const struct {
            ScriptPlayer* movie;
            bool allowed;
        } cases[] = {{&root, true}, {&other, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.movie->url());
            PlayerCodeContext* code = core.codeContextForMovie(c.movie, 9);
            ASSERT_NE(code, nullptr);
            vexcore::CallFrame frame;
            frame.enterContext(core, code);
            EXPECT_EQ(native::mayAccessStage(*core.engineToplevel()), c.allowed);
            frame.exit(core);
        }
        core.forgetMovie(&other);
        player.setContent(nullptr);
    });
}

}  // namespace
}  // namespace lumio::testing
