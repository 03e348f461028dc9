// Focus moves between clips announced to legacy scripts: the clips' own handlers, the global
// "Selection" broadcast, their order, arguments and the movies that take part.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/legacy/LegacyFocusEvents.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyFocusFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio {
namespace {

// Runs real script handlers during focus moves and logs every call as text. Clip handlers and
// "Selection" listeners share one log, so a test can compare the order between them and not just
// the calls themselves.
class LegacyFocusEventsTest : public testing::LegacyFocusFixture {
protected:
    void SetUp() override {
        LegacyFocusFixture::SetUp();
        (void)addGlobalClass("Object");
        // Handlers need call stacks to run on. They are made after the base SetUp, whose collector
        // they are built on.
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime().attachCallStacks(action_.get(), registers_.get(), locals_.get());
    }
    void TearDown() override {
        // Detached first, so the runtime holds no pointer to a stack that is about to be deleted.
        // The stacks go before the base TearDown for the same reason they were made after its
        // SetUp.
        runtime().attachCallStacks(nullptr, nullptr, nullptr);
        runtime().releaseGlobalObjects();
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyFocusFixture::TearDown();
    }

    // A broadcaster's "broadcastMessage" as its class gives it: the method the first argument names is
    // called on each object of "_listeners" with the other arguments.
    static void broadcastToListeners(NativeCallRecord* call) {
        LegacyRuntime& runtime = *call->runtime;
        // Nothing is checked on the way: this and "_listeners" must be objects and every listener
        // must have the method, as listenOnSelection arranges.
        ScriptObject* broadcaster = call->thisValue.objectValue();
        RCScriptAtom listenersValue;
        // Held by a counted reference for the whole loop, so a listener that replaces "_listeners"
        // does not free the list being walked.
        listenersValue.assign(runtime.readMember(*broadcaster, runtime.internName("_listeners")));
        ScriptObject& listeners = *listenersValue.objectValue();
        // The length is read again on each turn, so a listener added during the broadcast is
        // called as well.
        for (int32_t i = 0; i < listeners.getLength(); ++i) {
            RCScriptAtom listener;
            listeners.getElement(i, listener);
            RCScriptAtom method;
            // The first argument is the method's name and the rest are passed on: a broadcast of
            // ("onSetFocus", old, new) reaches the listener as onSetFocus(old, new).
            method.assign(runtime.readMember(*listener.objectValue(), call->args[0]));
            RCScriptAtom result;
            (void)runtime.callMethod(*listener.objectValue(), *method.objectValue(), call->args + 1, call->argc - 1,
                                     &result);
        }
        listenersValue.release();
    }

    // The clip a value stands for ("null", or its dot path).
    std::string argumentText(ScriptAtom value) {
        // Null is tested first, so that "?" is left for values that are neither null nor a clip,
        // or for a clip without a path. An unexpected argument then shows up in the log.
        if (value.unwrapped().isNull()) return "null";
        ScriptThread* timeline = value.toScriptThread();
        if (timeline == nullptr) return "?";
        // A clip of the second display list has no path from this one.
        if (timeline == otherClip_) return "other.a";
        char* path = runtime().targetPathOf(*timeline);
        // Copied into the string before the path's memory is given back.
        std::string text = path != nullptr ? path : "?";
        pelgc::systemFree(path);
        return text;
    }
    std::string argumentsText(const ScriptAtom* arguments, int count) {
        std::string text;
        // A comma goes before every argument but the first, so two arguments read "null,_level0.a"
        // and none gives an empty text.
        for (int i = 0; i < count; ++i) text += (i > 0 ? "," : "") + argumentText(arguments[i]);
        return text;
    }

    // Gives the clip handlers of both names that log "who.handler(arguments)".
    void listenOn(const std::string& path) {
        for (const char* handler : {"onKillFocus", "onSetFocus"}) {
            (void)object(path)->setVariable(
                name(handler),
                newFunction([this, path, handler](ScriptObject&, const ScriptAtom* arguments, int count) {
                    // Logs the path given to listenOn and does not look it up at the time of the
                    // call. The path is captured by value, since the handler outlives this
                    // function.
                    calls.push_back(path + "." + handler + "(" + argumentsText(arguments, count) + ")");
                    // Both contexts are noted on each call of a clip handler, so the two lists
                    // have the same length. Listeners of "Selection" do not add to them.
                    contextsSeen.push_back(runtime().currentSecurityContext());
                    effectiveContextsSeen.push_back(runtime().effectiveSecurityContext());
                    return ScriptAtom::undefined();
                }),
                0);
        }
    }
    // A global "Selection" whose one listener logs the broadcast under the label, in the global object
    // of the context (the running one by default).
    void listenOnSelection(const std::string& label = "Selection") {
        ScriptObject* listener = newObject();
        (void)listener->setVariable(name("onSetFocus"),
                                    newFunction([this, label](ScriptObject&, const ScriptAtom* arguments, int count) {
                                        calls.push_back(label + ".onSetFocus(" + argumentsText(arguments, count) + ")");
                                        return ScriptAtom::undefined();
                                    }),
                                    0);
        // An ordinary object with "0" and "length" is enough of an array for broadcastToListeners,
        // which goes by getLength and getElement.
        ScriptObject* listeners = newObject();
        (void)listeners->setVariable(name("0"), objectValue(listener), 0);
        (void)listeners->setVariable(name("length"), integer(1), 0);
        ScriptObject* selection = newObject();
        (void)selection->setVariable(name("_listeners"), objectValue(listeners), 0);
        // The listener can be reached only through this method, so deleting the one slot
        // "broadcastMessage" is enough to silence it.
        ScriptObject* broadcast = newObject();
        broadcast->setNativeDispatcher(&broadcastToListeners);
        (void)selection->setVariable(name("broadcastMessage"), objectValue(broadcast), 0);
        (void)runtime().buildLegacyGlobals()->setVariable(name("Selection"), objectValue(selection), 0);
    }

    // Services of the second display list. A member and not a local, so they outlast the test body
    // together with the timeline built on them.
    std::unique_ptr<TimelineServices> otherServices_;
    // Set only by the test with two display lists. Elsewhere it stays null and argumentText never
    // matches it.
    ScriptThread* otherClip_ = nullptr;
    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
    // Every logged call in the order it ran. Tests clear it after their setup moves, so that only
    // the moves under test are compared.
    std::vector<std::string> calls;
    std::vector<SecurityContext*> contextsSeen;
    std::vector<SecurityContext*> effectiveContextsSeen;
};

TEST_F(LegacyFocusEventsTest, AMoveTellsTheOldClipThenTheNewOneThenSelectionsListeners) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.a");
    listenOn("0.c");
    listenOnSelection();

    stages_->setScriptFocus(node("0.a"));
    stages_->setScriptFocus(node("0.c"));
    stages_->setScriptFocus(nullptr);
    // Three moves give two, three and two lines. With no old clip there is no onKillFocus, with no
    // new one no onSetFocus, and the broadcast ends each move.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "0.a.onSetFocus(null)",
                         "Selection.onSetFocus(null,_level0.a)",
                         "0.a.onKillFocus(_level0.c)",
                         "0.c.onSetFocus(_level0.a)",
                         "Selection.onSetFocus(_level0.a,_level0.c)",
                         "0.c.onKillFocus(null)",
                         "Selection.onSetFocus(_level0.c,null)",
                     }));
    // The listeners hear the move only through the broadcaster's own "broadcastMessage".
    RCScriptAtom selection;
    selection.assign(runtime().readMember(*runtime().buildLegacyGlobals(), name("Selection")));
    (void)selection.objectValue()->deleteVariable(name("broadcastMessage"));
    calls.clear();
    // The last move left no focus, so this is a real move. The clip's own handler still runs
    // although the broadcast is gone.
    stages_->setScriptFocus(node("0.a"));
    EXPECT_EQ(calls, (std::vector<std::string>{"0.a.onSetFocus(null)"}));
    selection.release();
}

TEST_F(LegacyFocusEventsTest, SettingTheFocusThatIsAlreadySetAnnouncesNothing) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.a");
    listenOnSelection();
    stages_->setScriptFocus(node("0.a"));
    calls.clear();
    // Called directly to see its answer: the focus passed in comes back, though nothing was
    // announced.
    EXPECT_EQ(announceLegacyFocusChange(runtime(), node("0.a")), node("0.a"));
    stages_->setScriptFocus(node("0.a"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(LegacyFocusEventsTest, ClipsOfVersion3ScriptMoviesAreNullAndGetNoCalls) {
    // Level 0 plays a version 3 script movie, level 1 a legacy one.
    (void)loadLevel(0, [] {
        testing::MovieBuilder movie(10, true);
        movie.defineSprite(kEmptySprite).place(kEmptySprite, 1, "modern").showFrame();
        return movie.bytes();
    }());
    (void)loadLevel(1, clipsMovie(8));
    listenOn("0.modern");
    listenOn("1.c");
    listenOnSelection();

    // Only sets the starting point; whatever it announces is cleared before the moves that count.
    stages_->setScriptFocus(node("0.modern"));
    calls.clear();
    stages_->setScriptFocus(node("1.c"));
    stages_->setScriptFocus(node("0.modern"));
    // The first two lines belong to the move to 1.c and the last two to the move back. The
    // handlers on 0.modern never appear, and its place in the arguments is null.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "1.c.onSetFocus(null)",
                         "Selection.onSetFocus(null,_level1.c)",
                         "1.c.onKillFocus(null)",
                         "Selection.onSetFocus(_level1.c,null)",
                     }));
}

TEST_F(LegacyFocusEventsTest, ANewFocusTheOldHandlerRemovesGetsNoCallAndIsReportedAsNull) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.c");
    listenOnSelection();
    // The focus is set before the handler is attached, so the removal happens only in the move
    // under test.
    stages_->setScriptFocus(node("0.a"));
    (void)object("0.a")->setVariable(name("onKillFocus"), newFunction([this](ScriptObject&, const ScriptAtom*, int) {
                                         calls.emplace_back("0.a.onKillFocus");
                                         removeClip(runtime(), *clip("0.c"));
                                         return ScriptAtom::undefined();
                                     }),
                                     0);
    // Looked up now, because the handler removes the clip and it could not be found by path
    // afterwards.
    SObject* target = node("0.c");
    calls.clear();

    // The stage's focus is written by hand and the announcement called directly, so that its
    // result can be checked.
    stages_->focus = target;
    // Null tells the caller that the clip it wanted to focus is gone.
    EXPECT_EQ(announceLegacyFocusChange(runtime(), target), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.a.onKillFocus", "Selection.onSetFocus(_level0.a,null)"}));
}

TEST_F(LegacyFocusEventsTest, AMoveMadeByTheOldHandlerIsAnnouncedInsideTheFirst) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.a.b");
    listenOn("0.c");
    listenOnSelection();
    stages_->setScriptFocus(node("0.a"));
    // The old clip's handler moves the focus to b the first time it runs.
    bool moved = false;
    (void)object("0.a")->setVariable(
        name("onKillFocus"), newFunction([&](ScriptObject&, const ScriptAtom* arguments, int count) {
            // Logged before the nested move starts, so the outer call stands first in the list.
            calls.push_back("0.a.onKillFocus(" + argumentsText(arguments, count) + ")");
            // The nested move runs this same handler again, as a is still the clip losing the
            // focus. Without the flag it would start another move each time.
            if (!moved) {
                moved = true;
                stages_->setScriptFocus(node("0.a.b"));
            }
            return ScriptAtom::undefined();
        }),
        0);
    calls.clear();

    stages_->setScriptFocus(node("0.c"));
    // The outer move to c does not overwrite the focus its handler chose.
    EXPECT_EQ(stages_->focus, node("0.a.b"));
    // The next move starts from b, the object announced last.
    stages_->setScriptFocus(node("0.c"));
    // Line one is the outer move, and lines two to four are the nested one, complete. The outer
    // move then resumes: c is no longer the focus, so it gets no onSetFocus and the broadcast says
    // null. The last three lines are the separate move from b to c.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "0.a.onKillFocus(_level0.c)",
                         "0.a.onKillFocus(_level0.a.b)",
                         "0.a.b.onSetFocus(_level0.a)",
                         "Selection.onSetFocus(_level0.a,_level0.a.b)",
                         "Selection.onSetFocus(_level0.a,null)",
                         "0.a.b.onKillFocus(_level0.c)",
                         "0.c.onSetFocus(_level0.a.b)",
                         "Selection.onSetFocus(_level0.a.b,_level0.c)",
                     }));
}

TEST_F(LegacyFocusEventsTest, HandlersRunAsEventCalls) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.a");
    listenOn("0.c");
    stages_->setScriptFocus(node("0.a"));
    // One handler ran in the first move and two run in this one. No "Selection" was set up, so
    // there is no other call to count.
    stages_->setScriptFocus(node("0.c"));
    // a.onSetFocus, a.onKillFocus and c.onSetFocus each waited out the event jitter.
    EXPECT_EQ(focusRuntime().eventJitterWaits, 3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(LegacyFocusEventsTest, HandlersRunInTheirClipsSecurityContextAndTheCallersIsKept) {
    (void)loadLevel(0, clipsMovie(6));
    listenOn("0.a");
    listenOn("0.c");
    auto* callerContext = testing::standInContext(0x1000);
    auto* clipContext = testing::standInContext(0x2000);
    // Gives c a context unlike both the caller's and a's, so a handler running in the wrong one is
    // noticed.
    object("0.c")->setOwnSecurityContext(clipContext);
    stages_->setScriptFocus(node("0.a"));
    // Drops what a's onSetFocus recorded in the setup move.
    contextsSeen.clear();
    effectiveContextsSeen.clear();
    runtime().setCurrentSecurityContext(callerContext);
    runtime().setEffectiveSecurityContext(callerContext);

    stages_->setScriptFocus(node("0.c"));
    // First a's onKillFocus in a's context, then c's onSetFocus in the context given above. The
    // caller's 0x1000 is in neither place.
    EXPECT_EQ(contextsSeen, (std::vector<SecurityContext*>{object("0.a")->getSecurityContext(), clipContext}));
    EXPECT_EQ(effectiveContextsSeen, contextsSeen);
    // The announcement switches both contexts for each handler and has to put the caller's back at
    // the end.
    EXPECT_EQ(runtime().currentSecurityContext(), callerContext);
    EXPECT_EQ(runtime().effectiveSecurityContext(), callerContext);
    runtime().setCurrentSecurityContext(nullptr);
    runtime().setEffectiveSecurityContext(nullptr);
}

TEST_F(LegacyFocusEventsTest, AMoveBetweenDisplayListsIsBroadcastToTheContextsOfEach) {
    (void)loadLevel(0, clipsMovie(6));
    // A second display list with a legacy movie of its own.
    SObject* otherStage = SObject::create(*host_);
    // Shares host, registry and rebuild with the first display list but has its own stage, which
    // is what makes it a separate list.
    otherServices_ = std::make_unique<TimelineServices>(TimelineServices{*host_, *registry_, *rebuild_, otherStage});
    otherServices_->timelineEnds = &stageRuntime();
    movies_.push_back(std::make_unique<ScriptPlayer>(movieHost_, "other.lmv"));
    const std::vector<uint8_t> bytes = clipsMovie(6);
    testing::pushInChunks(*movies_.back(), bytes, bytes.size());
    auto* otherMovie = new (&gc()) ScriptThread(*otherServices_, *movies_.back(), 0);
    // The clips are placed by the first frame, so the root has no child to use as the old focus
    // before this.
    otherMovie->advanceFrame(1, false);
    SObject* oldFocus = otherMovie->rootObject()->firstChild();
    ASSERT_NE(oldFocus, nullptr);
    ASSERT_EQ(oldFocus->name, "a");
    otherClip_ = timelineRootedAt(*oldFocus);
    ASSERT_NE(otherClip_, nullptr);

    // Contexts of this display list, of the other one and of none, each with its own "Selection".
    auto* here = testing::standInContext(0x1000);
    auto* there = testing::standInContext(0x2000);
    auto* nowhere = testing::standInContext(0x3000);
    testing::FocusLegacyRuntime& focus = focusRuntime();
    // Ties each context to the root of its display list. The null root stands for a context that
    // belongs to neither list.
    focus.contextRoots = {{here, node("0")}, {there, otherMovie->rootObject()}, {nowhere, nullptr}};
    for (const auto& [context, label] : {std::pair{here, "here"}, {there, "there"}, {nowhere, "nowhere"}}) {
        // listenOnSelection writes to the globals of the running context, so each label lands in
        // its own global object. The scope ends with each turn of the loop.
        const SecurityContextScope inside(focus, context);
        listenOnSelection(label);
    }

    // Makes the clip of the other list the object announced last, so that the next announcement
    // starts from it.
    focus.setAnnouncedFocus(oldFocus);
    stages_->focus = node("0.c");
    (void)announceLegacyFocusChange(focus, node("0.c"));
    // The broadcast goes out twice, first for the old clip's list and then for the new one's. A
    // context without a list hears both, so "nowhere" comes twice while "there" and "here" come
    // once each.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "there.onSetFocus(other.a,_level0.c)",
                         "nowhere.onSetFocus(other.a,_level0.c)",
                         "here.onSetFocus(other.a,_level0.c)",
                         "nowhere.onSetFocus(other.a,_level0.c)",
                     }));
    // A new focus outside the focus's display list is null to scripts.
    calls.clear();
    stages_->focus = oldFocus;
    (void)announceLegacyFocusChange(focus, oldFocus);
    // The old clip is now in this list, so "here" comes before "there". The new focus is null for
    // every listener, those of its own list included.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "here.onSetFocus(_level0.c,null)",
                         "nowhere.onSetFocus(_level0.c,null)",
                         "there.onSetFocus(_level0.c,null)",
                         "nowhere.onSetFocus(_level0.c,null)",
                     }));
}

}  // namespace
}  // namespace lumio
