#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/ProcessGlobals.h"
#include "base/text/CText.h"
#include "player/legacy/ActionConstantPool.h"
#include "player/legacy/CurrentMovieGuard.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/ScriptVariable.h"
#include "player/movie/ClipActions.h"
#include "player/movie/DataBlock.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerLegacyRuntime.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "tests/player/legacy/StandInContexts.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/support/player/RecordingTelemetry.h"

namespace lumio::testing {
namespace {

class LegacyPlayerServicesTest : public LegacyClipFixture {
protected:
    // A copy of text the runtime may free, as load targets are handed over.
    static char* owned(const char* text) { return stringDuplicate(text); }
    [[nodiscard]] std::string className(ScriptObject& object) { return shown(object.getClassName()); }
};

TEST_F(LegacyPlayerServicesTest, ThePlayerMakesItsRuntimeOnceAndDropsItWithItsVm) {
    TestPlayer& bare = makePlayer();
    LegacyPlayerState& state = LegacyPlayerState::of(bare);
    EXPECT_EQ(&LegacyPlayerState::of(bare), &state);
    EXPECT_EQ(dynamic_cast<PlayerLegacyRuntime*>(&state.runtime()), nullptr) << "no content: the defaults";
    // The four stacks keep what they hold through a collection.
    ScriptObject* object = state.runtime().newLegacyObject(0);
    ScriptAtom value;
    value.makeObject(object);
    for (LumioScriptStack* stack :
         {&state.actionStack(), &state.secondActionStack(), &state.registerStack(), &state.localVariableStack()}) {
        stack->push(value);
    }
    object = nullptr;
    value = ScriptAtom::undefined();
    gc().collect(false);
    EXPECT_EQ(state.registerStack().at(0).objectValue()->kind(), ScriptObjectKind::kObject);
    // An object held from outside the player outlives its runtime; collected later, it calls it no more.
    ScriptObject* kept = state.runtime().newLegacyObject(0);
    pelgc::GCRoot outside(&gc(), &kept, sizeof kept);
    const LegacyRuntime* address = &state.runtime();
    EXPECT_TRUE(LegacyRuntime::isLive(address));
    bare.close();
    EXPECT_EQ(bare.legacyRuntime(), nullptr);
    EXPECT_FALSE(LegacyRuntime::isLive(address));
    kept = nullptr;
    gc().collect(false);

    loadMovie(10);
    EXPECT_NE(dynamic_cast<PlayerLegacyRuntime*>(&runtime()), nullptr) << "a movie's content answers";
}

TEST_F(LegacyPlayerServicesTest, ANodeShowingALegacyObjectHasNoDisplayObjectOfTheNewerKind) {
    loadMovie(8);
    SObject& node = *rootTimeline().rootObject();
    pelgc::RCObject* shown = node.scriptObject();
    node.setScriptObject(runtime().newLegacyObject(0));
    EXPECT_EQ(vexcore::DisplayObjectObject::ofNode(&node), nullptr);
    EXPECT_EQ(runtime().textFieldEngine(node), nullptr);
    node.setScriptObject(shown);
}

TEST_F(LegacyPlayerServicesTest, AfterALegacyCallNobodyCanRunTheQueuedBlocksAreDropped) {
    loadMovie(10);
    TimelineRegistry* registry = runtime().actionRegistry();
    ASSERT_NE(registry, nullptr);
    static const uint8_t code[] = {0x00};
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) {
        registry->actionList(list).queueActions(QueuedAction{code, 0, &rootTimeline(), ActionEntry::kNoEvent, code});
        ASSERT_NE(registry->actionList(list).head(), nullptr);
    }
    // A debugger's hold does not help without an action manager to step.
    runtime().setDebuggerHold();
    runtime().handleScriptAbort(true);
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) {
        EXPECT_EQ(registry->actionList(list).head(), nullptr) << list;
    }
}

// The second frame removes a clip with an unload record: it waits in its parent's list for its
// unload, which goes with the frame's other queued blocks (nobody runs them here), and the clip leaves
// the tree in the same frame rather than staying parked. Taken step by step: after the tag phase the
// clip is still listed, parked, and stays while its unload is queued.
TEST_F(LegacyPlayerServicesTest, AClipWaitingForItsUnloadLeavesOnceTheFramesBlocksAreDropped) {
    for (const bool stepwise : {true, false}) {
        loadMovie(5, [](MovieBuilder& movie) {
            movie.remove(1)
                .placeWithClipActions(MovieBuilder::kSpriteId, 1, "clip",
                                      clipActionList(5, {{clipEventMask(ClipEvent::Unload), {5, 0}}}))
                .showFrame()
                .remove(1);
        });
        SObject* root = rootTimeline().rootObject();
        ASSERT_EQ(clipTimeline().clipActions().allEvents(), clipEventMask(ClipEvent::Unload));
        if (stepwise) {
            // The runtime keeps the queued blocks for its abort step (without one they go at once).
            LegacyRuntime& legacy = runtime();
            SObject* clip = clipNode();
            content_->advanceTimelines();
            EXPECT_EQ(root->firstChild(), clip);
            EXPECT_TRUE(clip->has(SObjectFlag::ParkedForUnload));
            EXPECT_EQ(clip->depth, ~1);
            content_->releaseUnloadedNodes();
            EXPECT_EQ(root->firstChild(), clip) << "its unload is still queued";
            legacy.handleScriptAbort(true);
            content_->releaseUnloadedNodes();
        } else {
            player_->doPlay(false);
        }
        EXPECT_EQ(root->firstChild(), nullptr) << stepwise;
    }
}

TEST_F(LegacyPlayerServicesTest, LoadTargetsBecomeLevelNamesOrTheClipsPath) {
    loadMovie(10);
    ScriptThread* root = &rootTimeline();
    struct Case {
        const char* what;
        const char* target;
        bool withClip;
        const char* result;  // null: none
        bool flagCleared;
    };
    const Case cases[] = {
        {"the root of level 0", "/", true, "_level0", true},
        {"the root without a clip", "/", false, "_level0", true},
        {"a level name stays", "_level3", true, "_level3", true},
        {"a level name of the other prefix", "_lumio2", false, "_lumio2", true},
        {"an empty target is the clip's own path: level 0's root", "", true, "_level0", true},
        {"a path that names nothing", "nowhere", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t flags = 0x41;
        char* result = runtime().normalizeLoadTarget(owned(c.target), c.withClip ? root : nullptr, &flags);
        if (c.result == nullptr) {
            EXPECT_EQ(result, nullptr);
        } else {
            ASSERT_NE(result, nullptr);
            EXPECT_STREQ(result, c.result);
        }
        EXPECT_EQ(flags, c.flagCleared ? 0x01 : 0x41);
        pelgc::systemFree(result);
    }
    // A clip below the root gives its slash path and keeps the flag.
    int32_t flags = 0x41;
    char* path = runtime().normalizeLoadTarget(owned(""), &clipTimeline(), &flags);
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "/clip");
    EXPECT_EQ(flags, 0x41);
    pelgc::systemFree(path);
    char* target = owned("/");
    EXPECT_EQ(runtime().normalizeLoadTarget(target, root, nullptr), target) << "no flags: nothing to normalise";
    pelgc::systemFree(target);
}

TEST_F(LegacyPlayerServicesTest, TracesReachTheOutputWhenItIsOnTheTelemetryAndAlwaysTheDebugger) {
    loadMovie(10);
    std::vector<std::string> metrics;
    player_->setTelemetry(std::make_unique<RecordingTelemetry>(metrics));
    runtime().trace("quiet");
    globals_.settings().errorReportingEnabled = true;
    runtime().trace("heard");
    EXPECT_EQ(vm_->traceLines, (std::vector<std::string>{"heard"}));
    EXPECT_EQ(vm_->debuggerLines, (std::vector<std::string>{"quiet", "heard"}));
    EXPECT_EQ(metrics, (std::vector<std::string>{".trace=quiet", ".trace=heard"}));
    player_->setTelemetry(nullptr);
}

// The administrator's "DisableDeviceFontEnumeration" keeps device fonts from the legacy font list of
// remote code and of code the runtime runs for no one; the application's own code sees them (the
// player test administrator_fonts shows that end to end).
TEST_F(LegacyPlayerServicesTest, TheDeviceFontSettingHidesDeviceFontsFromCodeThatIsNotTheApplications) {
    loadMovie(10);
    struct Case {
        bool disabled;
        SecurityContext* caller;
        bool hidden;
    };
    const Case cases[] = {
        {false, testing::standInContext(0x1000), false},
        {true, testing::standInContext(0x1000), true},
        {true, nullptr, true},
    };
    for (const Case& c : cases) {
        globals_.settings().deviceFontEnumerationDisabled = c.disabled;
        EXPECT_EQ(runtime().deviceFontsHidden(c.caller), c.hidden) << c.disabled << " " << (c.caller != nullptr);
    }
    globals_.settings().deviceFontEnumerationDisabled = false;
}

TEST_F(LegacyPlayerServicesTest, ClassNamesByKindAreKeptOnceComputed) {
    loadMovie(10);
    LegacyRuntime& legacy = runtime();
    struct Case {
        uint8_t kind;
        bool function;
        const char* name;
    };
    for (const Case& c :
         {Case{0, false, "'Object'"}, Case{0, true, "'Function'"}, Case{7, false, "'Array'"},
          Case{46, false, "'LocalConnection'"}, Case{47, false, "'Object'"}, Case{43, false, "'Object'"}}) {
        SCOPED_TRACE(c.name);
        ScriptObject* object = legacy.newLegacyObject(0);
        object->setKind(c.kind);
        if (c.function) object->setNativeDispatcher(+[](NativeCallRecord*) {});
        EXPECT_EQ(className(*object), c.name);
    }
    ScriptObject* object = legacy.newLegacyObject(0);
    EXPECT_EQ(className(*object), "'Object'");
    object->setKind(static_cast<uint8_t>(ScriptObjectKind::kArray));
    EXPECT_EQ(className(*object), "'Object'") << "the first answer is kept";
}

TEST_F(LegacyPlayerServicesTest, CompatibilityIndicesByVersion) {
    struct Case {
        int32_t version;
        int32_t index;
    };
    for (const Case& c :
         {Case{-1, 0}, Case{9, 0}, Case{10, 1}, Case{30, 21}, Case{43, 34}, Case{44, 35}, Case{99, 35}}) {
        EXPECT_EQ(compatibilityIndex(c.version), c.index) << c.version;
    }
}

TEST_F(LegacyPlayerServicesTest, GuardsRestoreWhatWasCurrentAndTheRootForAMovieThatWent) {
    loadMovie(10);
    LegacyRuntime& legacy = runtime();
    ScriptPlayer& root = content_->rootMovie();
    RecordingMovieHost host;
    auto child = std::make_unique<ScriptPlayer>(host, "http://media.example/child.lmv");
    legacy.setCurrentMovie(&root);
    legacy.setCodeMovie(&root);
    {
        CurrentMovieGuard outer;
        outer.enter(legacy, child.get());
        EXPECT_EQ(legacy.currentMovie(), child.get());
        EXPECT_EQ(legacy.codeMovie(), child.get());
        {
            CurrentMovieGuard inner;
            // The block's code lies in the root movie's data: the root's code runs for the child.
            auto* block = new (&player_->heap()) ActionEntry();
            block->code = root.dataBlock()->data() + 1;
            EXPECT_EQ(inner.enterForActions(legacy, child.get(), block), &root);
            EXPECT_EQ(legacy.codeMovie(), &root);
            legacy.currentActionIndex = 3;
            // The child goes while the inner guard runs.
        }
        EXPECT_EQ(legacy.currentMovie(), child.get());
        EXPECT_EQ(legacy.codeMovie(), child.get());
        EXPECT_EQ(legacy.currentActionIndex, -1);
        CurrentMovieGuard unloading;
        unloading.enter(legacy, &root);
        child.reset();
    }
    EXPECT_EQ(legacy.currentMovie(), &root) << "the outer guard's saved movie";
    {
        CurrentMovieGuard guard;
        legacy.setCurrentMovie(nullptr);
        RecordingMovieHost otherHost;
        auto gone = std::make_unique<ScriptPlayer>(otherHost, "http://media.example/gone.lmv");
        legacy.setCurrentMovie(gone.get());
        guard.enter(legacy, &root);
        gone.reset();
    }
    EXPECT_EQ(legacy.currentMovie(), &root) << "an unloaded movie gives way to the root movie";
    // A movie left current between guards goes: reads and the next guard find none, not the freed movie.
    RecordingMovieHost passingHost;
    auto passing = std::make_unique<ScriptPlayer>(passingHost, "http://media.example/passing.lmv");
    legacy.setCurrentMovie(passing.get());
    legacy.setCodeMovie(passing.get());
    passing.reset();
    EXPECT_EQ(legacy.currentMovie(), nullptr);
    EXPECT_EQ(legacy.codeMovie(), nullptr);
    {
        CurrentMovieGuard next;
        next.enter(legacy, &root);
    }
    EXPECT_EQ(legacy.currentMovie(), &root);
    EXPECT_EQ(legacy.codeMovie(), nullptr);
}

TEST_F(LegacyPlayerServicesTest, ConstantPoolEntriesBecomeTextsOnceReadAndStopWhereTheBodyDoes) {
    loadMovie(10);
    // Three texts declared; the body cuts the third short.
    static const uint8_t body[] = {3, 0, 'g', 'o', 0, 's', 't', 'o', 'p', 0, 'c', 'u'};
    // The movie data the pool was read from is overwritten and freed before any entry is read.
    auto data = std::make_unique<std::vector<uint8_t>>(std::begin(body), std::end(body));
    ActionConstantPool* pool = ActionConstantPool::create(runtime(), data->data(), static_cast<uint32_t>(data->size()));
    std::fill(data->begin(), data->end(), uint8_t{'x'});
    data.reset();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->count(), 2u);
    ScriptAtom entry;
    ASSERT_TRUE(pool->getEntry(1, &entry));
    EXPECT_EQ(shown(entry), "'stop'");
    ScriptAtom again;
    ASSERT_TRUE(pool->getEntry(1, &again));
    EXPECT_EQ(again, entry) << "the entry keeps what it became";
    EXPECT_FALSE(pool->getEntry(2, &entry));
    EXPECT_EQ(shown(entry), "undefined");
    pool->resolveAll();
    ASSERT_TRUE(pool->getEntry(0, &entry));
    EXPECT_EQ(shown(entry), "'go'");
    EXPECT_EQ(ActionConstantPool::create(runtime(), body, 1), nullptr) << "no room for the count";
}

// A runtime whose timelines hand out the init object and the clip object a test gives them.
class InitObjectRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;
    ScriptObject* takeInitObject(ScriptThread&) override { return std::exchange(init, nullptr); }
    ScriptObject* legacyObjectOf(ScriptThread&) override { return clip; }

    ScriptObject* init = nullptr;
    ScriptObject* clip = nullptr;
};

TEST_F(LegacyPlayerServicesTest, AnInitObjectsPropertiesReachTheClipAsPropertiesOrVariables) {
    loadMovie(10);
    InitObjectRuntime legacy(*player_);
    ScriptObject* init = legacy.newLegacyObject(0);
    ScriptAtom number;
    number.makeInt(7, legacy);
    (void)init->setVariable(legacy.internName("_x"), number, 0);
    number.makeInt(25, legacy);
    (void)init->setVariable(legacy.internName("_ALPHA"), number, 0);
    number.makeInt(3, legacy);
    (void)init->setVariable(legacy.internName("speed"), number, 0);
    (void)init->setVariable(legacy.internName("hidden"), number, kDontEnum);
    legacy.init = init;
    legacy.clip = new (&player_->heap()) ScriptClipObject(clipTimeline(), legacy);
    legacy.applyInitObject(clipTimeline());
    EXPECT_EQ(read(0), "7");
    EXPECT_EQ(read(6), "25");
    ScriptVariable* speed = legacy.clip->findVariable("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(shown(speed->value), "3");
    EXPECT_EQ(legacy.clip->findVariable("hidden"), nullptr) << "properties kept from enumeration stay behind";
    EXPECT_EQ(legacy.clip->findVariable("_x"), nullptr) << "built-in properties are no variables";
    EXPECT_EQ(legacy.init, nullptr) << "the timeline let go of its init object";
    legacy.applyInitObject(clipTimeline());
    // The objects of this runtime die before it does.
    init = nullptr;
    legacy.clip = nullptr;
    gc().collect(false);
}

}  // namespace
}  // namespace lumio::testing
