// The route of uncaught errors over the loader levels of the failing movie: capture from the outermost
// level in, the failing movie's LoaderInfo as target, bubble out again, with the stops and the cut of
// objects the failing code may not access.
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

class UncaughtRouteTest : public EventModelFixture {
protected:
    // A LoaderInfo or Loader of the fake display list with an uncaughtErrorEvents dispatcher whose
    // capture and bubble listeners log under name (the capture one calls stop).
    EventDispatcherObject* levelObject(FakeDisplay& display, FakeDisplay::Kind kind, const char* name,
                                       SecurityContext* context, const char* stop = "") {
        EventDispatcherObject* object = newDispatcher();
        EventDispatcherObject* events = newDispatcher();
        display.add(object, kind, nullptr, context).uncaughtErrorEvents = events;
        events->addEventListener(type("uncaughtError"), recorder(name, stop), true, 0, false);
        events->addEventListener(type("uncaughtError"), recorder(name), false, 0, false);
        return object;
    }

    // The uncaughtErrorEvents dispatcher of the failing movie's LoaderInfo, the only level.
    EventDispatcherObject* movieEvents(FakeDisplay& display) {
        EventDispatcherObject* info = newDispatcher();
        EventDispatcherObject* events = newDispatcher();
        display.add(info, FakeDisplay::Kind::kLoaderInfo, nullptr, &sandboxA).uncaughtErrorEvents = events;
        display.setMovieLevel({info, &sandboxA, nullptr, nullptr});
        return events;
    }

    // Two levels: the failing movie (its LoaderInfo, the Loader that loaded it) inside an outer movie
    // (its LoaderInfo and its Loader).
    void buildLevels(FakeDisplay& display, SecurityContext* innerLoaderContext, const char* outerLoaderStop) {
        EventDispatcherObject* innerInfo = levelObject(display, FakeDisplay::Kind::kLoaderInfo, "info0", &sandboxA);
        EventDispatcherObject* innerLoader =
            levelObject(display, FakeDisplay::Kind::kLoader, "loader0", innerLoaderContext);
        EventDispatcherObject* outerInfo = levelObject(display, FakeDisplay::Kind::kLoaderInfo, "info1", &sandboxA);
        EventDispatcherObject* outerLoader =
            levelObject(display, FakeDisplay::Kind::kLoader, "loader1", &sandboxA, outerLoaderStop);
        display.setMovieLevel({innerInfo, &sandboxA, innerLoader, innerLoaderContext});
        FakeDisplay::Node& inner = display.node(innerLoader);
        inner.enclosing = {outerInfo, &sandboxA, outerLoader, &sandboxA};
        inner.hasEnclosing = true;
    }
};

TEST_F(UncaughtRouteTest, TheRouteRunsOverTheLoaderLevels) {
    FakeDisplay display;
    SpanRecorder telemetry;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        host.spans = &telemetry;
        buildLevels(display, &sandboxA, "");
        EventDispatcherObject* failing = newDispatcher();
        EXPECT_FALSE(failing->dispatchIOErrorEvent(type("ioError"), false, false, 2032, nullptr));
        EXPECT_EQ(logText(), "info1@1 loader1@1 loader0@1 info0@2 loader0@3 info1@3 loader1@3");
        // One telemetry span around each level object's listener calls.
        std::vector<std::string> spans;
        for (int i = 0; i < 7; ++i) {
            spans.insert(spans.end(), {"+.ls.eventdispatcheruncaughterror", "-.ls.eventdispatcheruncaughterror"});
        }
        EXPECT_EQ(telemetry.spans, spans);
        // Nobody prevented the default: the line is printed after the route.
        EXPECT_EQ(host.console, std::vector<std::string>{"Error #2044: Unhandled IOErrorEvent:. text=Error #2032: Stream Error."});
    });
}

TEST_F(UncaughtRouteTest, AStopAtTheOutermostLoaderEndsTheRouteThere) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        buildLevels(display, &sandboxA, "stopPropagation");
        EventDispatcherObject* failing = newDispatcher();
        EXPECT_FALSE(failing->dispatchIOErrorEvent(type("ioError"), false, false, 2032, nullptr));
        EXPECT_EQ(logText(), "info1@1 loader1@1");
    });
}

TEST_F(UncaughtRouteTest, ALoaderOfAnotherSandboxIsLeftOut) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        buildLevels(display, &sandboxB, "");
        EventDispatcherObject* failing = newDispatcher();
        EXPECT_FALSE(failing->dispatchIOErrorEvent(type("ioError"), false, false, 2032, nullptr));
        EXPECT_EQ(logText(), "info1@1 loader1@1 info0@2 info1@3 loader1@3");
    });
}

TEST_F(UncaughtRouteTest, PreventingTheDefaultSuppressesTheLineAndListenerErrorsAreOffered) {
    FakeDisplay display;
    runModel(R"(
public function prevent(event:Event):void { event.preventDefault(); log.push("prevented"); }
public function thrower(event:Event):void { throw new Error("listener failed"); }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 EventDispatcherObject* events = movieEvents(display);
                 const auto function = [&](const char* name) {
                     return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
                 };
                 events->addEventListener(type("uncaughtError"), function("prevent"), false, 0, false);
                 EventDispatcherObject* failing = newDispatcher();
                 EXPECT_FALSE(failing->dispatchStatusEvent(type("status"), false, false, type("Code"), type("error")));
                 EXPECT_TRUE(host.console.empty());
                 // A listener's exception is offered the same way: prevented, it is not printed either.
                 failing->addEventListener(type("ping"), function("thrower"), false, 0, false);
                 EXPECT_FALSE(failing->dispatchSimpleEvent(type("ping"), false, false));
                 EXPECT_EQ(logText(), "prevented prevented");
                 EXPECT_TRUE(host.uncaught.empty());
                 // Without uncaughtError listeners it is printed.
                 events->removeEventListener(type("uncaughtError"), function("prevent"), false);
                 EXPECT_FALSE(failing->dispatchSimpleEvent(type("ping"), false, false));
                 ASSERT_EQ(host.uncaught.size(), 1u);
                 EXPECT_EQ(host.uncaught[0], "Error: listener failed");
             });
}

// A listener another sandbox registered is the failing code when it throws, not the dispatcher's maker:
// the levels of the maker's sandbox, which the listener's may not reach, are left out of its route.
TEST_F(UncaughtRouteTest, AThrowingListenerOfAnotherSandboxIsTheFailingCode) {
    FakeDisplay display;
    runModel(R"(
public function thrower(event:Event):void { throw new Error("listener failed"); }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 buildLevels(display, &sandboxA, "");
                 EventDispatcherObject* failing = newDispatcher();
                 host.callerContext = &sandboxB;
                 failing->addEventListener(
                     type("ping"), vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("thrower"))),
                     false, 0, false);
                 EXPECT_FALSE(failing->dispatchSimpleEvent(type("ping"), false, false));
                 EXPECT_EQ(logText(), "info0@2");
             });
}

// The uncaughtError listeners of one dispatcher run by priority like any other: priorities a listener
// adds below its own are heard in the same dispatch, and a table a listener replaces is read where it is.
TEST_F(UncaughtRouteTest, ListenersChangingTheTableDuringTheRouteKeepThePriorityOrder) {
    FakeDisplay display;
    runModel(R"(
public function grower(target:EventDispatcher):Function {
  var grown:Boolean = false;
  return function(event:Event):void {
    log.push("top@" + event.eventPhase);
    if (grown) return;
    grown = true;
    target.addEventListener("uncaughtError", recorder("between"), false, 5);
    target.addEventListener("uncaughtError", recorder("lowest"), false, -10);
  };
}
public function replacer(event:Event):void {
  log.push("replacer@" + event.eventPhase);
  newDispatcher().addEventListener("activate", recorder("activate"));
}
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 EventDispatcherObject* events = movieEvents(display);
                 EventDispatcherObject* failing = newDispatcher();
                 const auto fail = [&] {
                     (void)failing->dispatchIOErrorEvent(type("ioError"), false, false, 2032, nullptr);
                 };
                 const auto uncaughtError = type("uncaughtError");
                 events->addEventListener(uncaughtError, vexcore::atomObject(call("grower", {events->toAtom()})),
                                          false, 10, false);
                 events->addEventListener(uncaughtError, recorder("bottom"), false, 0, false);
                 fail();
                 EXPECT_EQ(logText(), "top@2 between@2 bottom@2 lowest@2");
                 // Native code inside the replacer (its broadcast registration runs it) drops the table
                 // and registers a capture listener only: the walk ends.
                 events->removeAllListeners();
                 events->addEventListener(uncaughtError,
                                          vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(),
                                                                                           type("replacer"))),
                                          false, 10, false);
                 events->addEventListener(uncaughtError, recorder("dropped"), false, 0, false);
                 host.onBroadcastAdd = [&](EventDispatcherObject&) {
                     events->removeAllListeners();
                     events->addEventListener(uncaughtError, recorder("captured"), true, -5, false);
                 };
                 fail();
                 EXPECT_EQ(logText(), "replacer@2");
             });
}

// A Loader of the route that the script let go while the route runs keeps a count from the route (a root
// alone does not keep a counted object from a reap that finds it on no stack): its bubble listeners are
// still heard, and it goes with the first reap after the route.
TEST_F(UncaughtRouteTest, ALoaderLetGoDuringTheRouteKeepsACountFromItUntilItEnds) {
    FakeDisplay display;
    runModel(R"(
public function poke(event:Event):void {
  log.push("poke@" + event.eventPhase);
  newDispatcher().addEventListener("activate", recorder("activate"));
}
public function forget(dropped:Object):void { kept[kept.indexOf(dropped)] = null; }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 EventDispatcherObject* info = levelObject(display, FakeDisplay::Kind::kLoaderInfo, "info0", &sandboxA);
                 EventDispatcherObject* loader = levelObject(display, FakeDisplay::Kind::kLoader, "loader0", &sandboxA);
                 display.setMovieLevel({info, &sandboxA, loader, &sandboxA});
                 display.node(info).uncaughtErrorEvents->addEventListener(
                     type("uncaughtError"),
                     vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("poke"))), false, 0,
                     false);
                 pelgc::GC* gc = core_->gc();
                 pelgc::GCWeakRef* watch = gc->getWeakRef(loader);
                 const pelgc::GCRoot watchRoot(gc, &watch, sizeof(watch));
                 // At the target the listener's registration lets native code drop the script's last
                 // reference to the Loader; the count the route keeps is read there directly (a reap
                 // without a stack scan would also free the route's own stack-held values, and one with
                 // a scan finds the Loader on this test's stack). The reap after the route shows the
                 // count was the route's and is gone.
                 uint32_t countAfterDrop = 0;
                 host.onBroadcastAdd = [&](EventDispatcherObject&) {
                     (void)call("forget", {loader->toAtom()});
                     countAfterDrop = loader->count();
                 };
                 EventDispatcherObject* failing = newDispatcher();
                 (void)failing->dispatchIOErrorEvent(type("ioError"), false, false, 2032, nullptr);
                 EXPECT_EQ(countAfterDrop, 1u);
                 EXPECT_EQ(logText(), "loader0@1 info0@2 poke@2 loader0@3");
                 host.onBroadcastAdd = nullptr;
                 gc->reap(false);
                 EXPECT_TRUE(watch->isNull());
             });
}

}  // namespace
}  // namespace lumio::testing
