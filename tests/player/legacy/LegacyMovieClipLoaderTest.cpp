/*
 * Drives the movie clip loader natives by class and method number and checks what they leave
 * behind: queued requests, pending policy checks and returned atoms. Tests build a loader through
 * the constructor native, call methods on it and then inspect the fixture's loading() record. That
 * record gathers entries across calls, so a test either clears it or counts everything queued so
 * far. Version, progress and root access are fixture settings, changed before the call they are
 * meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyMovieClipLoader.h"
#include "tests/player/legacy/LegacyLoadingFixture.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kLoaderClass = 112;
constexpr int32_t kConstructor = static_cast<int32_t>(MovieClipLoaderMethod::kConstructor);
constexpr int32_t kLoadClip = static_cast<int32_t>(MovieClipLoaderMethod::kLoadClip);
constexpr int32_t kGetProgress = static_cast<int32_t>(MovieClipLoaderMethod::kGetProgress);
constexpr int32_t kUnloadClip = static_cast<int32_t>(MovieClipLoaderMethod::kUnloadClip);

// Short ways to call a loader method and read its results. Clip paths start with the level number,
// so "0.a" is clip "a" on level 0.
class LegacyMovieClipLoaderTest : public LegacyLoadingFixture {
protected:
    // Runs the constructor native on a plain object with the last argument true, which marks
    // construction; without it the object keeps its plain kind and gets no listener list.
    ScriptObject* newLoader() {
        ScriptObject* loader = newObject();
        (void)callNative(kLoaderClass, kConstructor, objectValue(loader), {}, true);
        return loader;
    }
    ScriptAtom call(int32_t method, ScriptObject* loader, const std::vector<ScriptAtom>& args) {
        return callNative(kLoaderClass, method, objectValue(loader), args);
    }
    // A missing slot reads as undefined, so a test about absence itself has to use findSlotExact
    // directly.
    ScriptAtom member(ScriptObject& object, const char* slotName) {
        ScriptVariable* slot = object.findSlotExact(name(slotName));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
    ScriptAtom clipValue(const std::string& path) {
        ScriptAtom value;
        value.makeMovieClip(runtime(), clip(path));
        return value;
    }
};

TEST_F(LegacyMovieClipLoaderTest, ANewLoaderListensToItself) {
    for (const int32_t version : {8, 9}) {
        // The version has to be set before the constructor runs, because it decides whether the
        // checkPolicyFile slot exists: absent at 8, present and false at 9.
        runtime().version = version;
        ScriptObject* loader = newLoader();
        EXPECT_EQ(loader->kind(), ScriptObjectKind::kMovieClipLoader);
        ScriptObject* listeners = NativeCallRecord::objectOfValue(member(*loader, "_listeners"));
        ASSERT_NE(listeners, nullptr);
        EXPECT_EQ(listeners->getLength(), 1);
        RCScriptAtom first;
        listeners->getElement(0, first);
        EXPECT_EQ(NativeCallRecord::objectOfValue(first), loader);
        ScriptVariable* check = loader->findSlotExact(name("checkPolicyFile"));
        EXPECT_EQ(check != nullptr, version >= 9) << version;
        if (check != nullptr) {
            EXPECT_FALSE(check->value.toBoolean(runtime()));
        }
    }
    // Only a plain object under construction becomes a loader.
    ScriptObject* plain = newObject();
    (void)callNative(kLoaderClass, kConstructor, objectValue(plain), {}, false);
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
    EXPECT_EQ(plain->findSlotExact(name("_listeners")), nullptr);
}

TEST_F(LegacyMovieClipLoaderTest, TargetsBecomeTheRequestsWindow) {
    loadLevel(0, clipsMovie(8));
    struct Case {
        ScriptAtom target;
        std::string window;
        // Only a target given as a number fills the level; "_level2" as text yields the window but
        // leaves -1 here.
        int32_t level;
    };
    // A number atom carries its value above three low bits, so 3 << 3 is the number 3 and becomes
    // "_level3".
    const Case cases[] = {
        {ScriptAtom(3 << 3), "_level3", 3},
        {text("_level2"), "_level2", -1},
        {clipValue("0.a"), "/a", -1},
        // A level's root clip has the slash path of the root.
        {clipValue("0"), "/", -1},
    };
    for (const Case& c : cases) {
        // Each case reads queued[0], so the request of the case before must go first.
        loading().queued.clear();
        ScriptObject* loader = newLoader();
        EXPECT_TRUE(call(kLoadClip, loader, {text("movie.lmv"), c.target}).toBoolean(runtime())) << c.window;
        ASSERT_EQ(loading().queued.size(), 1u) << c.window;
        const LegacyPendingRequest& pending = *loading().queued[0];
        EXPECT_EQ(pending.request.url, "movie.lmv");
        // The target travels as a path in window: the flags say kNoWindow and target() is null
        // even for an existing clip such as "/a".
        EXPECT_EQ(pending.request.flags, LegacyPendingRequest::kNoWindow);
        EXPECT_EQ(pending.request.window, c.window);
        EXPECT_EQ(pending.request.securityContext, runtime().currentSecurityContext());
        ASSERT_NE(pending.listener, nullptr);
        EXPECT_EQ(pending.listener->loader(), loader);
        EXPECT_EQ(pending.listener->targetPath, c.window);
        EXPECT_EQ(pending.listener->level, c.level);
        EXPECT_EQ(pending.target(), nullptr);
    }
}

TEST_F(LegacyMovieClipLoaderTest, RefusedLoadsAnswerFalseAndLeaveNoRequest) {
    loadLevel(0, clipsMovie(8));
    ScriptObject* loader = newLoader();
    // The rows cover refused URLs (asfunction in either case, also after leading spaces, or a
    // number) and refused targets (missing, boolean, undefined, empty text, plain object).
    const std::vector<std::vector<ScriptAtom>> calls = {
        {text("ASFUNCTION:go"), ScriptAtom(8)},
        {text("  asfunction:go"), text("_level1")},
        {ScriptAtom(8), ScriptAtom(8)},
        {text("movie.lmv")},
        {text("movie.lmv"), ScriptAtom::boolean(true)},
        {text("movie.lmv"), ScriptAtom::undefined()},
        {text("movie.lmv"), text("")},
        {text("movie.lmv"), objectValue(newObject())},
    };
    for (const std::vector<ScriptAtom>& args : calls) {
        const ScriptAtom result = call(kLoadClip, loader, args);
        // The kind is checked as well, since undefined would also convert to false.
        EXPECT_EQ(result.kind(), ScriptAtom::Kind::kBoolean);
        EXPECT_FALSE(result.toBoolean(runtime())) << args.size();
    }
    // Levels need a caller that may script the root movie, however they are named.
    loading().rootScriptable = false;
    for (const ScriptAtom target : {ScriptAtom(0), text("_level0"), text("_lumio1"), clipValue("0")}) {
        EXPECT_FALSE(call(kLoadClip, loader, {text("movie.lmv"), target}).toBoolean(runtime()));
        EXPECT_FALSE(call(kUnloadClip, loader, {target}).toBoolean(runtime()));
    }
    EXPECT_TRUE(call(kLoadClip, loader, {text("movie.lmv"), clipValue("0.a")}).toBoolean(runtime()));
    // The load into "0.a" is the only request, which also proves that the refused calls before it
    // queued nothing.
    EXPECT_EQ(loading().queued.size(), 1u);
    // Methods other than the constructor need a loader.
    EXPECT_TRUE(call(kLoadClip, newObject(), {text("movie.lmv"), ScriptAtom(8)}).isUndefined());
}

TEST_F(LegacyMovieClipLoaderTest, APolicyCheckingLoaderWaitsForTheSandbox) {
    ScriptObject* loader = newLoader();
    (void)loader->setAtomVariable("checkPolicyFile", ScriptAtom::boolean(true), 0);
    // Two loads start two independent checks, so one can be refused and the other granted.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(call(kLoadClip, loader, {text("http://host/movie.lmv"), ScriptAtom(1 << 3)}).toBoolean(runtime()));
    }
    EXPECT_TRUE(loading().queued.empty());
    ASSERT_EQ(loading().checks.size(), 2u);
    EXPECT_EQ(loading().checks[0].url, "http://host/movie.lmv");
    // A refused check drops its own load only; the second completion still queues one request.
    loading().checks[0].completion(false);
    EXPECT_TRUE(loading().queued.empty());
    loading().checks[1].completion(true);
    ASSERT_EQ(loading().queued.size(), 1u);
    EXPECT_EQ(loading().queued[0]->request.window, "_level1");
    EXPECT_EQ(loading().queued[0]->listener->loader(), loader);
}

TEST_F(LegacyMovieClipLoaderTest, ProgressIsAlwaysANewObject) {
    loadLevel(0, clipsMovie(8));
    // Progress is looked up by window path. A loaded count of -1 is reported as 0, so this entry
    // reads back as 0 of 300.
    loading().progress["_level1"] = {-1, 300};
    loading().progress["/a"] = {120, 480};
    ScriptObject* loader = newLoader();
    struct Case {
        ScriptAtom target;
        // False for a target without a progress entry: the call still answers an object, but one
        // without bytesLoaded.
        bool hasBytes;
        double loaded;
        double total;
    };
    const Case cases[] = {
        {ScriptAtom(1 << 3), true, 0, 300},
        {text("_level1"), true, 0, 300},
        {clipValue("0.a"), true, 120, 480},
        {text("_level7"), false, 0, 0},
    };
    for (const Case& c : cases) {
        const ScriptAtom result = call(kGetProgress, loader, {c.target});
        ScriptObject* progress = NativeCallRecord::objectOfValue(result);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->findSlotExact(name("bytesLoaded")) != nullptr, c.hasBytes);
        if (!c.hasBytes) continue;
        EXPECT_EQ(numberOf(member(*progress, "bytesLoaded")), c.loaded);
        EXPECT_EQ(numberOf(member(*progress, "bytesTotal")), c.total);
    }
    // A value that cannot name a target answers undefined, in contrast to the bare object for
    // "_level7".
    EXPECT_TRUE(call(kGetProgress, loader, {ScriptAtom::boolean(true)}).isUndefined());
    EXPECT_TRUE(call(kGetProgress, loader, {}).isUndefined());
}

TEST_F(LegacyMovieClipLoaderTest, UnloadQueuesAnEmptyUrlForItsTarget) {
    loadLevel(0, clipsMovie(8));
    ScriptObject* loader = newLoader();
    EXPECT_FALSE(call(kUnloadClip, loader, {ScriptAtom::boolean(false)}).toBoolean(runtime()));
    EXPECT_FALSE(call(kUnloadClip, loader, {}).toBoolean(runtime()));
    EXPECT_TRUE(loading().queued.empty());
    for (const ScriptAtom target : {ScriptAtom(2 << 3), clipValue("0.a")}) {
        EXPECT_TRUE(call(kUnloadClip, loader, {target}).toBoolean(runtime()));
    }
    ASSERT_EQ(loading().queued.size(), 2u);
    EXPECT_EQ(loading().queued[0]->request.window, "_level2");
    EXPECT_EQ(loading().queued[1]->request.window, "/a");
    // The empty URL marks the request as an unload, and unlike a load it carries no listener.
    for (const auto& pending : loading().queued) {
        EXPECT_TRUE(pending->request.url.empty());
        EXPECT_EQ(pending->request.flags, LegacyPendingRequest::kNoWindow);
        EXPECT_EQ(pending->listener, nullptr);
    }
}

}  // namespace
}  // namespace lumio::testing
