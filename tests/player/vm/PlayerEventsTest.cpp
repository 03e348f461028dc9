#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "api/events/DisplayAccess.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/ListenerRecord.h"
#include "api/events/UnhandledEvents.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/FrameLabelQuery.h"
#include "api/events/HeldReceivers.h"
#include "player/vm/PlayerToplevel.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/player/vm/TestNetStream.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptException.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A display list in which every script object is a display object (and a frame label) on one stage, all
// in one sandbox.
class OneStageDisplay final : public DisplayAccess {
public:
    OneStageDisplay(vexcore::ScriptObject* stage, SecurityContext* context) : stage_(stage), context_(context) {}

    [[nodiscard]] DisplayList* list() { return reinterpret_cast<DisplayList*>(&listTag_); }

    bool isDisplayObject(vexcore::ScriptObject*) override { return true; }
    bool isStage(vexcore::ScriptObject* object) override { return object == stage_; }
    bool isLoaderInfo(vexcore::ScriptObject*) override { return false; }
    bool isNativeWindow(vexcore::ScriptObject*) override { return false; }
    bool isFrameLabel(vexcore::ScriptObject*) override { return true; }
    vexcore::ScriptObject* parentOf(vexcore::ScriptObject* object) override { return object == stage_ ? nullptr : stage_; }
    vexcore::ScriptObject* stageOf(vexcore::ScriptObject*) override { return stage_; }
    SecurityContext* securityContextOf(vexcore::ScriptObject*) override { return context_; }
    bool isChainBoundary(vexcore::ScriptObject*) override { return false; }
    // Objects are found on the list once the block's set-up ran: the render listeners the block adds
    // while it sets up stay pending, so only the registrations a test makes itself are counted.
    DisplayList* displayListOf(vexcore::ScriptObject*) override { return listFound ? list() : nullptr; }
    void countInputListeners(DisplayList&, bool, int32_t) override {}
    int32_t childCount(vexcore::ScriptObject*) override { return 0; }
    vexcore::ScriptObject* childAt(vexcore::ScriptObject*, int32_t) override { return nullptr; }
    // The movie's LoaderInfo is the stage object; its uncaughtError dispatcher is the test's. The
    // movie asked for is kept.
    // Each of levelLoaders, in turn, is handed out once as a level's Loader, under which the next
    // level lies (its LoaderInfo the stage object too); visiting hears each object the route visits.
    bool levelOfMovie(ScriptPlayer* movie, LoaderLevel& level) override {
        askedMovie = movie;
        level = LoaderLevel{stage_, context_, nextLevelLoader(), nullptr};
        level.loaderContext = level.loader != nullptr ? context_ : nullptr;
        return uncaughtErrors != nullptr;
    }
    bool enclosingLevel(vexcore::ScriptObject*, LoaderLevel& level) override {
        if (levelLoaders.empty()) return false;
        level = LoaderLevel{stage_, context_, nextLevelLoader(), context_};
        return true;
    }
    vexcore::EventDispatcherObject* uncaughtErrorEventsOf(vexcore::ScriptObject* object) override {
        if (visiting) visiting(object);
        return object == stage_ ? uncaughtErrors : nullptr;
    }

    vexcore::EventDispatcherObject* uncaughtErrors = nullptr;
    // Held on the heap, where the collector does not look.
    std::vector<vexcore::ScriptObject*> levelLoaders;
    std::function<void(vexcore::ScriptObject*)> visiting;
    ScriptPlayer* askedMovie = nullptr;
    bool listFound = false;

private:
    vexcore::ScriptObject* nextLevelLoader() {
        if (levelLoaders.empty()) return nullptr;
        vexcore::ScriptObject* loader = levelLoaders.front();
        levelLoaders.erase(levelLoaders.begin());
        return loader;
    }

    vexcore::ScriptObject* stage_;
    SecurityContext* context_;
    char listTag_ = 0;
};

// Gives the display a new object as a level's Loader, made in a frame of its own so that no frame of
// the test keeps it; answers a weak reference to it.
[[gnu::noinline]] pelgc::GCWeakRef* lendLevelLoader(PlayerVmCore& core, OneStageDisplay& display) {
    vexcore::ScriptObject* loader = vexcore::atomObject(
        core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object)->construct(0, nullptr));
    display.levelLoaders.push_back(loader);
    return core.gc()->getWeakRef(loader);
}

class PlayerEventsTest : public PlayerVmFixture {
protected:
    using EventsBody = std::function<void(PlayerVmCore&, OneStageDisplay&)>;

    // Runs the listeners' block on a one-stage display list, then body.
    void withListeners(const EventsBody& body, PlayerVmCore::Options options = {}) {
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          OneStageDisplay display(core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object),
                                                  &core.securityContext());
                          core.eventHost().setDisplay(&display);
                          const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("frame_events").c_str());
                          ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &global_)), "(none)");
                          display.listFound = true;
                          owner.lines.clear();
                          body(core, display);
                          core.eventHost().setDisplay(nullptr);
                      },
                      options),
                  "");
    }

    vexcore::EventDispatcherObject* dispatcher(PlayerVmCore& core, const char* name) {
        const vexcore::Atom value =
            core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internConstantStringLatin1(name));
        return vexcore::EventDispatcherObject::fromObject(vexcore::atomObject(value));
    }

    // What a display object on the list does when it starts listening for "render".
    void addRenderReceiver(PlayerVmCore& core, OneStageDisplay& display) {
        core.eventHost().addRenderListener(*display.list(), *dispatcher(core, "painter"), &core.securityContext());
    }

    // The console lines without the stack trace lines of uncaught errors.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> kept;
        for (const std::string& line : owner.lines) {
            if (line.rfind("\tat ", 0) != 0) kept.push_back(line);
        }
        return kept;
    }

    vexcore::ScriptObject* global_ = nullptr;
};

// Each monitor of the walk hears, whatever a listener before it let go: the first drops the second
// and fails, and a collection while its failure is reported leaves the second for the walk. Once the
// walk is over the second is collected, and its destructor takes it off the monitor's list.
TEST_F(PlayerEventsTest, NetMonitorsHearOfEachNewStreamInTheOrderTheyCame) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        EXPECT_EQ(core.netMonitor().listenerCount(), 3u);
        vexcore::ScriptObject* monitors = vexcore::atomObject(
            core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internConstantStringLatin1("monitors")));
        pelgc::GCWeakRef* second = core.gc()->getWeakRef(vexcore::atomObject(monitors->getUintProperty(1)));
        const pelgc::GCRoot secondRoot(core.gc(), &second, sizeof(second));
        vexcore::ScriptObject* object = core.engineToplevel()->newObject();
        object->setAtomProperty(vexcore::stringAtom(core.internConstantStringLatin1("name")),
                                vexcore::stringAtom(core.newStringLatin1("s1")));
        TestNetStream stream(object, &core.securityContext());
        display.uncaughtErrors = dispatcher(core, "errors");
        bool collected = false;
        display.visiting = [&](vexcore::ScriptObject*) {
            if (!std::exchange(collected, true)) core.gc()->collect();
        };
        core.netMonitor().streamCreated(core, stream);
        core.netMonitor().streamGone(stream);
        display.visiting = nullptr;
        display.uncaughtErrors = nullptr;
        EXPECT_TRUE(collected);
        core.gc()->collect(false);
        EXPECT_TRUE(second->isNull());
        EXPECT_EQ(core.netMonitor().listenerCount(), 2u);
    });
    EXPECT_THAT(lines(), ElementsAre("first monitor heard s1 1", "heard uncaughtError", "Error: first monitor failed",
                                     "second monitor heard s1"));
}

// A receiver the script let go stays held for the walk through a reap that finds it on no stack (a
// root alone does not keep a counted object from a reap), and goes with the first reap after the walk.
TEST_F(PlayerEventsTest, HeldReceiversOutliveAReapThatFindsThemOnNoStack) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay&) {
        vexcore::ScriptObject* monitors = vexcore::atomObject(
            core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internConstantStringLatin1("monitors")));
        auto* dropped = vexcore::EventDispatcherObject::fromObject(vexcore::atomObject(monitors->getUintProperty(1)));
        pelgc::GCWeakRef* watch = core.gc()->getWeakRef(dropped);
        const pelgc::GCRoot watchRoot(core.gc(), &watch, sizeof(watch));
        monitors->setUintProperty(1, vexcore::kNullObjectAtom);
        {
            const HeldReceivers held(core.gc(), {dropped});
            core.gc()->reap(false);
            EXPECT_FALSE(watch->isNull());
            EXPECT_EQ(core.netMonitor().listenerCount(), 3u);
        }
        core.gc()->reap(false);
        EXPECT_TRUE(watch->isNull());
        EXPECT_EQ(core.netMonitor().listenerCount(), 2u);
    });
}

// The frame's queued work delivers "frameConstructed" after the constructions and "exitFrame" after the
// frame scripts; once a VerifyError was reported the player is asked to shut down and no queued work
// runs any more.
TEST_F(PlayerEventsTest, QueuedFrameWorkDeliversFrameEventsUntilAVerifyError) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay&) {
        core.executeQueuedActions();
        vexcore::ScriptException* failed = core.runScriptEntry([&] {
            core.engineToplevel()->errorClassById(vexcore::BuiltinClassId::VerifyError).throwError(vexcore::ErrorId::InvalidBranchTarget);
        });
        core.reportUncaughtError(failed, nullptr, nullptr, nullptr);
        EXPECT_TRUE(core.verifyErrorSeen());
        core.executeQueuedActions();
    });
    EXPECT_THAT(lines(), ElementsAre("clip frameConstructed", "clip exitFrame",
                                     "VerifyError: Error #1021: At least one branch target was not on a valid "
                                     "instruction in the method."));
    EXPECT_EQ(owner.shutdownRequests, 1);
}

TEST_F(PlayerEventsTest, FrameEventsRunInOrderAndAFailingListenerDoesNotStopTheFrame) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay&) {
        for (int32_t frame = 0; frame < 3; ++frame) {
            core.dispatchEnterFrame();
            core.dispatchFrameConstructed(nullptr);
            core.dispatchExitFrame(nullptr);
        }
    });
    // "late" joined during the first walk, so it hears from the second frame on; the error of frame 2
    // is reported between the listeners and the frame goes on.
    EXPECT_THAT(lines(), ElementsAre("clip enterFrame 1", "clip frameConstructed", "clip exitFrame",  //
                                     "clip enterFrame 2", "Error: listener failed on frame 2", "late enterFrame",
                                     "clip frameConstructed", "clip exitFrame",  //
                                     "clip enterFrame 3", "late enterFrame", "clip frameConstructed",
                                     "clip exitFrame"));
    ASSERT_EQ(owner.platformTraces.size(), 1u);
    EXPECT_THAT(owner.platformTraces[0], HasSubstr("Error: listener failed on frame 2\n"));
    // Telemetry spans of the deliveries that have keys; frameConstructed has none.
    EXPECT_THAT(std::vector<std::string>(owner.spans.begin(), owner.spans.begin() + 4),
                ElementsAre("+.player.enterframe", "-.player.enterframe", "+.player.exitframe", "-.player.exitframe"));
}

TEST_F(PlayerEventsTest, UncaughtErrorsGoToTheConsoleAndTheTraceOutputOnlyWithADebuggerObject) {
    struct Case {
        bool debugger;
        bool worker;
        std::size_t platformTraces;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        owner.lines.clear();
        owner.platformTraces.clear();
        PlayerVmCore::Options options;
        options.debuggingEnabled = c.debugger;
        options.worker = c.worker;
        withListeners(
            [&](PlayerVmCore& core, OneStageDisplay&) {
                for (int32_t frame = 0; frame < 2; ++frame) core.dispatchEnterFrame();
            },
            options);
        EXPECT_THAT(lines(), ElementsAre("clip enterFrame 1", "clip enterFrame 2", HasSubstr("listener failed on frame 2"),
                                         "late enterFrame"))
            << c.debugger << c.worker;
        EXPECT_EQ(owner.platformTraces.size(), c.platformTraces) << c.debugger << c.worker;
    }
}

TEST_F(PlayerEventsTest, UncaughtErrorListenersHearTheErrorAndMayKeepItFromBeingPrinted) {
    for (const bool preventing : {false, true}) {
        owner.lines.clear();
        owner.platformTraces.clear();
        withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
            display.uncaughtErrors = dispatcher(core, "errors");
            vexcore::Toplevel& toplevel = *core.engineToplevel();
            const vexcore::Multiname flag = toplevel.publicName(core.internStringLatin1("preventing"));
            toplevel.setproperty(global_->toAtom(), &flag, preventing ? vexcore::kTrueAtom : vexcore::kFalseAtom,
                                 global_->vtable());
            for (int32_t frame = 0; frame < 2; ++frame) core.dispatchEnterFrame();
            display.uncaughtErrors = nullptr;
        });
        if (preventing) {
            EXPECT_THAT(lines(), ElementsAre("clip enterFrame 1", "clip enterFrame 2", "heard uncaughtError",
                                             "late enterFrame"));
            EXPECT_TRUE(owner.platformTraces.empty());
        } else {
            EXPECT_THAT(lines(), ElementsAre("clip enterFrame 1", "clip enterFrame 2", "heard uncaughtError",
                                             "Error: listener failed on frame 2", "late enterFrame"));
            EXPECT_EQ(owner.platformTraces.size(), 1u);
        }
    }
}

// A value the failing code left uncaught reaches the listeners in an UncaughtErrorEvent of that code's
// toplevel (no script runs when the engine makes it): a remote sandbox's code gets its own class.
TEST_F(PlayerEventsTest, AnUncaughtErrorEventIsOfTheFailingCodesToplevel) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        RecordingMovieHost movieHost;
        auto first = std::make_unique<ScriptPlayer>(movieHost, "app:/first.lmv");
        auto remote = std::make_unique<ScriptPlayer>(movieHost, "http://site.lan/remote.lmv");
        PlayerToplevel* top = core.toplevelForPlayer(first.get());
        PlayerToplevel* remoteTop = core.toplevelForPlayer(remote.get());
        ASSERT_NE(remoteTop, nullptr);
        ASSERT_NE(remoteTop, top);
        display.uncaughtErrors = dispatcher(core, "errors");
        const vexcore::Multiname heard = top->publicName(core.internStringLatin1("heardError"));
        for (PlayerToplevel* failing : {top, remoteTop}) {
            const vexcore::Atom thrown = vexcore::stringAtom(core.internStringLatin1("thrown"));
            EXPECT_TRUE(offerUncaughtException(core, &core.securityContext(), thrown, nullptr, failing));
            const vexcore::Atom event = top->getproperty(global_->toAtom(), &heard, global_->vtable());
            ASSERT_TRUE(vexcore::isObjectAtom(event));
            EXPECT_EQ(&vexcore::atomObject(event)->toplevel(), failing);
            EXPECT_TRUE(core.engineHost().apiClassesOf(failing).get(ApiClass::UncaughtErrorEvent)->isInstance(event));
        }
        display.uncaughtErrors = nullptr;
        core.forgetMovie(remote.get());
        core.forgetMovie(first.get());
    });
}

// A listener may drop the last reference to a Loader the route visits after it: the route holds its
// levels, so a collection at the failing movie's LoaderInfo keeps the middle one of three levels, which
// both phases visit.
TEST_F(PlayerEventsTest, AnUncaughtErrorsRouteKeepsItsLevelsWhileListenersRun) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        display.uncaughtErrors = dispatcher(core, "errors");
        (void)lendLevelLoader(core, display);
        // The middle Loader's address, kept where the collector does not take it for a reference.
        constexpr uintptr_t kHidden = 0x5a5a5a5a5a5a5a5a;
        const uintptr_t hiddenAddress =
            reinterpret_cast<uintptr_t>(lendLevelLoader(core, display)->get<vexcore::ScriptObject>()) ^ kHidden;
        (void)lendLevelLoader(core, display);
        int32_t visits = 0;
        bool collected = false;
        display.visiting = [&](vexcore::ScriptObject* object) {
            if ((reinterpret_cast<uintptr_t>(object) ^ kHidden) == hiddenAddress) {
                ++visits;
            } else if (visits == 1 && !collected && display.isStage(object)) {
                collected = true;
                core.gc()->collect();
            }
        };
        const vexcore::Atom thrown = vexcore::stringAtom(core.internStringLatin1("thrown"));
        EXPECT_TRUE(offerUncaughtException(core, &core.securityContext(), thrown, nullptr, core.engineToplevel()));
        EXPECT_TRUE(collected);
        EXPECT_EQ(visits, 2);
        display.visiting = nullptr;
        display.uncaughtErrors = nullptr;
    });
}

// A listener's failure on an object whose creator names no movie is the failure of the listener's
// movie, while the core still gives that movie the listener's context: once the movie is forgotten,
// its address names no movie.
TEST_F(PlayerEventsTest, AFailingListenersMovieIsTheFailingMovieWhileTheCoreKnowsIt) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        RecordingMovieHost movieHost;
        auto movie = std::make_unique<ScriptPlayer>(movieHost, "app:/first.lmv");
        ASSERT_NE(core.toplevelForPlayer(movie.get()), nullptr);
        SecurityContext* context = core.decidedSecurityContext(*movie);
        ASSERT_NE(context, nullptr);
        vexcore::EventDispatcherObject* target = dispatcher(core, "label");
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->getCreatorSecurityContext() == nullptr ||
                    target->getCreatorSecurityContext()->getScriptPlayer() == nullptr);
        display.uncaughtErrors = dispatcher(core, "errors");
        ListenerRecord* listener = ListenerRecord::create(
            core.gc(), core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object), false, context, movie.get());
        vexcore::ScriptException* exception =
            vexcore::ScriptException::create(core, vexcore::stringAtom(core.internStringLatin1("thrown")), nullptr);
        core.uncaughtException(exception, target, listener);
        EXPECT_EQ(display.askedMovie, movie.get());
        core.forgetMovie(movie.get());
        display.askedMovie = movie.get();
        core.uncaughtException(exception, target, listener);
        EXPECT_NE(display.askedMovie, movie.get());
        display.uncaughtErrors = nullptr;
    });
}

// A failing listener of a remote sandbox is heard only by its own movie's listeners: once that movie is
// forgotten, the code running the listener (another sandbox's) does not hear it; nor does anyone when
// the movie's sandbox could not be made (the target's classes would be another sandbox's). Both print.
TEST_F(PlayerEventsTest, AFailingListenersErrorIsOnlyPrintedWhereItsOwnMovieCannotHearIt) {
    for (const bool forgotten : {true, false}) {
        owner.lines.clear();
        withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
            RecordingMovieHost movieHost;
            auto first = std::make_unique<ScriptPlayer>(movieHost, "app:/first.lmv");
            auto remote = std::make_unique<ScriptPlayer>(movieHost, "http://site.lan/remote.lmv");
            ASSERT_NE(core.toplevelForPlayer(first.get()), nullptr);
            if (forgotten) {
                ASSERT_NE(core.toplevelForPlayer(remote.get()), nullptr);
            } else {
                // Asked deep in script (the stack's end moved up to the asking frame), the sandbox's
                // builtin code overflows at once.
                const uintptr_t stackBase = core.stackBase();
                (void)core.runScriptEntry([&] {
                    core.setStackBase(vexcore::stackAddress());
                    EXPECT_EQ(core.toplevelForPlayer(remote.get()), nullptr);
                });
                core.setStackBase(stackBase);
                core.clearInterrupt();
            }
            SecurityContext* context = core.decidedSecurityContext(*remote);
            ASSERT_NE(context, nullptr);
            ASSERT_NE(context, &core.securityContext());
            ListenerRecord* listener = ListenerRecord::create(
                core.gc(), core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object), false, context,
                remote.get());
            if (forgotten) core.forgetMovie(remote.get());
            owner.lines.clear();
            display.uncaughtErrors = dispatcher(core, "errors");
            vexcore::ScriptException* exception =
                vexcore::ScriptException::create(core, vexcore::stringAtom(core.internStringLatin1("thrown")), nullptr);
            core.uncaughtException(exception, dispatcher(core, "label"), listener);
            display.uncaughtErrors = nullptr;
            if (!forgotten) core.forgetMovie(remote.get());
            core.forgetMovie(first.get());
        });
        EXPECT_THAT(lines(), ElementsAre("thrown")) << forgotten;
    }
}

TEST_F(PlayerEventsTest, ActivationThrottleAndAllCompleteReachThePlayersListeners) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay&) {
        core.dispatchActivation(true);
        core.dispatchActivation(false);
        // A resume is announced only after another state; two in a row announce once.
        for (const ConstantString state : {ConstantString::Resume, ConstantString::Throttle, ConstantString::Resume,
                                           ConstantString::Resume}) {
            core.dispatchThrottle(core.constantString(state), state == ConstantString::Resume ? 60.0 : 5.0);
        }
        core.dispatchAllComplete(nullptr);
    });
    EXPECT_THAT(lines(), ElementsAre("app activate", "app deactivate", "app throttle resume 60",
                                     "app throttle throttle 5", "app throttle resume 60", "loader allComplete true"));
}

TEST_F(PlayerEventsTest, RenderReachesListenersOnlyForAnInvalidatedStage) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        vexcore::ScriptObject* stage = core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object);
        addRenderReceiver(core, display);
        core.dispatchRenderEvent(display.list());
        owner.lines.push_back("-");
        core.eventHost().receivers(display.list()).invalidate(*stage);
        core.dispatchRenderEvent(display.list());
        owner.lines.push_back("-");
        // The mark is used up.
        core.dispatchRenderEvent(display.list());
    });
    EXPECT_THAT(lines(), ElementsAre("-", "painter render", "-"));
}

// A content reset empties the player's lists and every stage's lists and render registry: no listener
// of the old content hears a frame, activation or render; a new registration is heard again.
TEST_F(PlayerEventsTest, AContentResetEmptiesEveryListenerListAndRenderRegistry) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
        vexcore::ScriptObject* stage = core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object);
        addRenderReceiver(core, display);
        core.dropContentListeners();
        EXPECT_TRUE(core.eventHost().displayLists().empty());
        core.dispatchEnterFrame();
        core.dispatchExitFrame(nullptr);
        core.dispatchActivation(true);
        core.eventHost().receivers(display.list()).invalidate(*stage);
        core.dispatchRenderEvent(display.list());
        owner.lines.push_back("-");
        addRenderReceiver(core, display);
        core.eventHost().receivers(display.list()).invalidate(*stage);
        core.dispatchRenderEvent(display.list());
    });
    EXPECT_THAT(lines(), ElementsAre("-", "painter render"));
}

// A dispatcher that registers twice for "render" under one context: from content version 10 on the
// registrations are counted and the record stays until the second removal; before, one removal drops it.
TEST_F(PlayerEventsTest, RenderRegistrationsAreCountedFromContentVersion10On) {
    struct Case {
        int32_t version;
        int32_t afterTwoAdds, afterOneRemoval, afterTwoRemovals;
    };
    for (const Case& c : {Case{9, 1, 0, 0}, Case{10, 2, 1, 0}, Case{33, 2, 1, 0}}) {
        owner.contentVersion = c.version;
        withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
            vexcore::EventDispatcherObject& painter = *dispatcher(core, "painter");
            BroadcastReceivers& receivers = core.eventHost().receivers(display.list());
            addRenderReceiver(core, display);
            addRenderReceiver(core, display);
            EXPECT_EQ(receivers.renderCount(painter), c.afterTwoAdds) << c.version;
            core.eventHost().removeRenderListener(*display.list(), painter);
            EXPECT_EQ(receivers.renderCount(painter), c.afterOneRemoval) << c.version;
            EXPECT_EQ(receivers.collectRender().size(), c.afterOneRemoval > 0 ? 1u : 0u) << c.version;
            core.eventHost().removeRenderListener(*display.list(), painter);
            EXPECT_EQ(receivers.renderCount(painter), c.afterTwoRemovals) << c.version;
        });
    }
}

TEST_F(PlayerEventsTest, ResizeBringsARenderPassFromContentVersion12On) {
    struct Case {
        int32_t version;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{11, {"painter resize"}}, Case{12, {"painter resize", "painter render"}}}) {
        owner.contentVersion = c.version;
        withListeners([&](PlayerVmCore& core, OneStageDisplay& display) {
            vexcore::ScriptObject* stage = core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::Object);
            addRenderReceiver(core, display);
            core.eventHost().receivers(display.list()).invalidate(*stage);
            core.dispatchResize(dispatcher(core, "painter"));
        });
        EXPECT_EQ(lines(), c.lines) << c.version;
    }
}

// Labels at the frames the test gives; every clip stands at currentFrame.
class FixedLabels final : public FrameLabelQuery {
public:
    int32_t labelFrame(vexcore::ScriptObject*) override { return frame; }
    int32_t clipCurrentFrame(vexcore::ScriptObject*) override { return currentFrame; }
    int32_t frame = 5;
    int32_t currentFrame = 0;
};

TEST_F(PlayerEventsTest, AFrameLabelIsAnnouncedWhenItsClipReachesItsFrame) {
    withListeners([&](PlayerVmCore& core, OneStageDisplay&) {
        FixedLabels labels;
        for (const int32_t current : {3, 4, 5}) {
            labels.currentFrame = current;
            owner.lines.push_back("at " + std::to_string(current));
            core.dispatchFrameLabels(nullptr, nullptr, labels);
        }
    });
    EXPECT_THAT(lines(), ElementsAre("at 3", "at 4", "label frameLabel", "at 5"));
}

}  // namespace
}  // namespace lumio::testing
