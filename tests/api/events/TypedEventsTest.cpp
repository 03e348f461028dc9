// The typed creation calls: nothing is made when nobody listens, the class follows the type, the
// answer is the default's state, and failures are reported instead of reaching the caller.
#include <algorithm>

#include "platform/gc/GCAllocationCounter.h"
#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/UrlComparison.h"
#include "tests/api/events/EventModelFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ExecutionObserver.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

// Writes down the methods entered while it is attached.
class EntryRecorder final : public vexcore::ExecutionObserver {
public:
    // Entries are kept in call order with repeats, so a test can count how often one method ran.
    // The stored pointers are not owned and serve for comparison.
    void onMethodEntry(vexcore::MethodEnv* env) override { entered.push_back(env); }
    std::vector<vexcore::MethodEnv*> entered;
};

class TypedEventsTest : public EventModelFixture {};

TEST_F(TypedEventsTest, NothingIsCreatedWhenNobodyListens) {
    runModel("", [&](EngineCore& core, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        // The dispatcher does have a listener, but for another type. The calls below therefore
        // have to decide by the type asked for, not by whether the dispatcher has listeners at
        // all.
        dispatcher->addEventListener(type("open"), recorder("open"), false, 0, false);
        vexcore::String* progress = type("progress");
        vexcore::String* complete = type("complete");
        // The counter starts after the dispatcher, its listener and the first two names exist, so
        // their allocations stay out of the total. From here to the final check the GC heap must
        // see no allocation.
        pelgc::GCAllocationCounter counter(*core.gc());
        EXPECT_FALSE(dispatcher->dispatchProgressEvent(progress, false, false, 10, 100));
        EXPECT_FALSE(dispatcher->dispatchSimpleEvent(complete, false, true));
        EXPECT_FALSE(dispatcher->dispatchTimerEvent(type("timer"), false, false));
        // No media promise either.
        EXPECT_FALSE(
            dispatcher->dispatchMediaPromiseEvent(complete, false, false, "file:///clip.mp4", "video", "clip.mp4"));
        EXPECT_FALSE(dispatcher->dispatchMediaStreamEvent(complete, false, false, dispatcher, "image"));
        EXPECT_EQ(counter.allocations, 0);
    });
}

TEST_F(TypedEventsTest, CreatedEventsCarryTheirClassAndValues) {
    runModel(R"(
public function describe(event:Event):void { log.push(String(event)); }
public function preventer(event:Event):void { event.preventDefault(); }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 EventDispatcherObject* dispatcher = newDispatcher();
                 ScriptObject* describe = vexcore::atomObject(
                     toplevel_->getPublicProperty(global_->toAtom(), type("describe")));
                 for (const char* name : {"progress", "outputProgress", "complete", "timer", "httpStatus"}) {
                     dispatcher->addEventListener(type(name), describe, false, 0, false);
                 }
                 // The total lies above the 32-bit range on purpose: cut to 32 bits, 5000000000
                 // would print as 705032704. The expected text has it in full.
                 EXPECT_FALSE(dispatcher->dispatchProgressEvent(type("progress"), false, false, 10, 5000000000ull));
                 // The same call with another type string yields another class: "outputProgress"
                 // makes an OutputProgressEvent, where the first number appears as bytesPending
                 // instead of bytesLoaded.
                 EXPECT_FALSE(dispatcher->dispatchProgressEvent(type("outputProgress"), false, false, 1, 2));
                 EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("complete"), true, true));
                 EXPECT_FALSE(dispatcher->dispatchTimerEvent(type("timer"), false, false));
                 // The two URLs differ before the query (/x against /y), so the event says
                 // redirected=true. This call leaves responseURL null even though it was given the
                 // second URL; dispatchHttpResponseStatus, tested further down, fills it in.
                 EXPECT_FALSE(dispatcher->dispatchHttpStatus(type("httpStatus"), false, false, 404, "http://a/x?q=1",
                                                             "http://a/y"));
                 // Reading the log also empties it, which is why later checks in these tests
                 // expect just the entries added since the previous read. The entries are joined
                 // by single spaces in the order of the dispatches.
                 EXPECT_EQ(logText(),
                           "[ProgressEvent type=\"progress\" bubbles=false cancelable=false eventPhase=2 bytesLoaded=10 "
                           "bytesTotal=5000000000] "
                           "[OutputProgressEvent type=\"outputProgress\" bubbles=false cancelable=false eventPhase=2 "
                           "bytesPending=1 bytesTotal=2] "
                           "[Event type=\"complete\" bubbles=true cancelable=true eventPhase=2] "
                           "[TimerEvent type=\"timer\" bubbles=false cancelable=false eventPhase=2] "
                           "[HTTPStatusEvent type=\"httpStatus\" bubbles=false cancelable=false eventPhase=2 status=404 "
                           "redirected=true responseURL=null]");
                 // Five dispatches leave a single host call, although no listener called
                 // updateAfterEvent. The draw request is answered at the end of a timer dispatch
                 // whether or not one was made; the test of updateAfterEvent below shows the pair.
                 EXPECT_EQ(host.calls, std::vector<std::string>{"answerUpdateAfterEvent"});
                 // The answer is the default's state.
                 dispatcher->addEventListener(type("cancel"), vexcore::atomObject(toplevel_->getPublicProperty(
                                                                  global_->toAtom(), type("preventer"))),
                                              false, 0, false);
                 // The listener calls preventDefault both times. The cancelable event (third
                 // argument true) answers true, while the one that is not cancelable ignores the
                 // call and answers false.
                 EXPECT_TRUE(dispatcher->dispatchSimpleEvent(type("cancel"), false, true));
                 EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("cancel"), false, false));
             });
}

// A plain event is made without running Event's constructor unless an observer records calls: either
// way the listener gets the same event.
TEST_F(TypedEventsTest, PlainEventsAreTheConstructorsOwnAndObserversSeeItRun) {
    // Besides the printed form, the listener compares the constructor property, the type by strict
    // equality and the printed clone, so an event built without its constructor would be noticed
    // if any of these were left unset.
    runModel(R"(
public function check(event:Event):void {
  log.push(String(event) + " " + (event.constructor == Event) + " " + (event.type === "open") + " " + String(event.clone()));
}
)",
             [&](EngineCore& core, RecordingHost&, ScriptObject&) {
                 EventDispatcherObject* dispatcher = newDispatcher();
                 dispatcher->addEventListener(
                     type("open"), vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("check"))),
                     false, 0, false);
                 const std::string heard =
                     "[Event type=\"open\" bubbles=true cancelable=false eventPhase=2] true true "
                     "[Event type=\"open\" bubbles=true cancelable=false eventPhase=2]";
                 EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("open"), true, false));
                 EXPECT_EQ(logText(), heard);
                 EntryRecorder observer;
                 // The core is given the address of a local, so the observer has to be detached
                 // before this scope ends. Detaching it straight after one dispatch also limits
                 // the recorded entries to that dispatch.
                 core.setExecutionObserver(&observer);
                 EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("open"), true, false));
                 core.setExecutionObserver(nullptr);
                 EXPECT_EQ(logText(), heard);
                 // The event's constructor, then its clone's.
                 vexcore::MethodEnv* constructor =
                     EngineHost::of(core).apiClasses().get(ApiClass::Event)->instanceTable()->init();
                 // The first dispatch ran unobserved and adds nothing here. In the second one the
                 // constructor runs once for the event and once for the clone that the listener
                 // makes, which gives 2.
                 EXPECT_EQ(std::count(observer.entered.begin(), observer.entered.end(), constructor), 2);
             });
}

TEST_F(TypedEventsTest, UpdateAfterEventAsksForADrawThatTheEndOfTheDispatchAnswers) {
    runModel(R"(
public function update(event:TimerEvent):void { event.updateAfterEvent(); log.push("updated"); }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 EventDispatcherObject* dispatcher = newDispatcher();
                 dispatcher->addEventListener(
                     type("timer"), vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("update"))),
                     false, 0, false);
                 EXPECT_FALSE(dispatcher->dispatchTimerEvent(type("timer"), false, false));
                 EXPECT_EQ(logText(), "updated");
                 // The order matters: the listener's request comes first, and the answer follows
                 // once the dispatch is ending. Each appears exactly once for the one timer event.
                 EXPECT_EQ(host.calls, (std::vector<std::string>{"requestUpdateAfterEvent", "answerUpdateAfterEvent"}));
             });
}

TEST_F(TypedEventsTest, ValuesReachTheConstructorsInTheirOrder) {
    runModel(R"(
public function describe(event:Event):void { log.push(String(event)); }
public function notified(event:RemoteNotificationEvent):void {
  log.push(event.type + " " + event.data + " " + event.tokenId);
}
public function device(event:GameInputEvent):void { log.push(event.type + " " + event.device); }
)",
             [&](EngineCore&, RecordingHost&, ScriptObject&) {
                 EventDispatcherObject* dispatcher = newDispatcher();
                 ScriptObject* describe = vexcore::atomObject(
                     toplevel_->getPublicProperty(global_->toAtom(), type("describe")));
                 for (const char* name :
                      {"textInput", "update", "throttle", "orientationChange", "data", "permissionStatus"}) {
                     dispatcher->addEventListener(type(name), describe, false, 0, false);
                 }
                 const auto listener = [&](const char* name) {
                     return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
                 };
                 // These listeners log single properties instead of the event's string form, so
                 // the log shows which of data and tokenId each of the two notification calls
                 // fills.
                 for (const char* name : {"notification", "token"}) {
                     dispatcher->addEventListener(type(name), listener("notified"), false, 0, false);
                 }
                 dispatcher->addEventListener(type("deviceAdded"), listener("device"), false, 0, false);
                 EXPECT_FALSE(dispatcher->dispatchTextEvent(type("textInput"), true, false, type("typed")));
                 // The caller gives x, y, z and the timestamp; the constructor takes the timestamp first.
                 EXPECT_FALSE(dispatcher->dispatchAccelerometerEvent(type("update"), false, false, 1, 2, 3, 99));
                 // This call takes neither a bubbles nor a cancelable flag; the event comes out
                 // with both false, as the expected text shows.
                 dispatcher->dispatchThrottleEvent(type("throttle"), type("pause"), 4);
                 EXPECT_FALSE(dispatcher->dispatchStageOrientationEvent(type("orientationChange"), false, false,
                                                                        type("default"), type("rotatedLeft")));
                 EXPECT_FALSE(dispatcher->dispatchDataEvent(type("data"), false, false, type("payload")));
                 EXPECT_FALSE(
                     dispatcher->dispatchPermissionEvent(type("permissionStatus"), false, false, type("granted")));
                 // Both notification calls make the same class but fill different properties. This
                 // one sets data and leaves tokenId null, while the token call below leaves data
                 // null and sets tokenId to "t0k". The dispatcher itself serves as the data
                 // object, hence "[object EventDispatcher]" in the log.
                 EXPECT_FALSE(
                     dispatcher->dispatchRemoteNotificationEvent(type("notification"), false, false, dispatcher));
                 EXPECT_FALSE(dispatcher->dispatchRemoteNotificationToken(type("token"), false, false, type("t0k")));
                 EXPECT_FALSE(dispatcher->dispatchGameInputEvent(type("deviceAdded"), false, false, dispatcher));
                 EXPECT_EQ(logText(),
                           "[TextEvent type=\"textInput\" bubbles=true cancelable=false eventPhase=2 text=\"typed\"] "
                           "[AccelerometerEvent type=\"update\" bubbles=false cancelable=false timestamp=99 "
                           "accelerationX=1 accelerationY=2 accelerationZ=3] "
                           "[ThrottleEvent type=\"throttle\" bubbles=false cancelable=false eventPhase=2 "
                           "state=\"pause\" targetFrameRate=4] "
                           "[StageOrientationEvent type=\"orientationChange\" bubbles=false cancelable=false "
                           "beforeOrientation=\"default\" afterOrientation=\"rotatedLeft\"] "
                           "[DataEvent type=\"data\" bubbles=false cancelable=false eventPhase=2 data=\"payload\"] "
                           "[PermissionEvent type=\"permissionStatus\" bubbles=false cancelable=false "
                           "status=\"granted\"] "
                           "notification [object EventDispatcher] null token null t0k "
                           "deviceAdded [object EventDispatcher]");
             });
}

// The extras of video events reach content of the versions that know them.
TEST_F(TypedEventsTest, VideoEventsCarryTheExtrasOfTheRootMoviesVersion) {
    // The codec listener leaves its parameter untyped because it is registered for three event
    // classes. It reads status and codecInfo by name from whichever of them arrives.
    runModel(R"(
public function availability(event:StageVideoAvailabilityEvent):void {
  log.push(event.availability + " " + event.reason + " " + event.driver);
}
public function codec(event:*):void { log.push(event.type + " " + event.status + " " + event.codecInfo); }
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 EventDispatcherObject* dispatcher = newDispatcher();
                 const auto listener = [&](const char* name) {
                     return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
                 };
                 dispatcher->addEventListener(type("availability"), listener("availability"), false, 0, false);
                 for (const char* name : {"stage", "texture", "video"}) {
                     dispatcher->addEventListener(type(name), listener("codec"), false, 0, false);
                 }
                 // Each row is a content version and the log it should produce. At 12 the reason,
                 // the driver and the codec of the stage and video events read null, yet the
                 // texture event already has "vp6". At 20 the reason and both codecs appear, and
                 // at 26 the driver "drv" does too. The exact versions at which these change lie
                 // between the rows and are not pinned here.
                 const struct {
                     int32_t version;
                     const char* log;
                 } cases[] = {
                     {12, "unavailable null null stage accelerated null texture software vp6 video software null"},
                     {20, "unavailable why null stage accelerated h264 texture software vp6 video software flv"},
                     {26, "unavailable why drv stage accelerated h264 texture software vp6 video software flv"},
                 };
                 for (const auto& c : cases) {
                     // The version changes between dispatches while the dispatcher and its
                     // listeners stay the same, so it has to be consulted for each event and not
                     // remembered from the registration.
                     host.contentVersion = c.version;
                     EXPECT_FALSE(dispatcher->dispatchStageVideoAvailabilityEvent(
                         type("availability"), false, false, type("unavailable"), type("why"), type("drv")));
                     EXPECT_FALSE(dispatcher->dispatchStageVideoEvent(type("stage"), false, false,
                                                                      type("accelerated"), type("BT709"), "h264"));
                     EXPECT_FALSE(dispatcher->dispatchVideoTextureEvent(type("texture"), false, false,
                                                                        type("software"), type("BT601"), "vp6"));
                     EXPECT_FALSE(dispatcher->dispatchVideoEvent(type("video"), false, false, type("software"), "flv"));
                     EXPECT_EQ(logText(), c.log) << c.version;
                 }
             });
}

TEST_F(TypedEventsTest, EventsAtTheTargetReachOnlyThatObject) {
    // Declared outside the run because the host is handed its address and uses it throughout the
    // dispatches inside.
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* parent = newDispatcher();
        EventDispatcherObject* child = newDispatcher();
        EventDispatcherObject* grandchild = newDispatcher();
        // All three objects share one sandbox, so access between sandboxes plays no part in which
        // listeners are heard.
        display.add(parent, FakeDisplay::Kind::kDisplayObject, nullptr, &sandboxA);
        display.add(child, FakeDisplay::Kind::kDisplayObject, parent, &sandboxA);
        display.add(grandchild, FakeDisplay::Kind::kDisplayObject, child, &sandboxA);
        // Each object gets a normal listener under its name and a capture listener under the name
        // plus ".capture". The recorder writes name@phase, so the log tells capture (1), target
        // (2) and bubbling (3) apart.
        for (EventDispatcherObject* object : {parent, child, grandchild}) {
            const char* name = object == parent ? "parent" : object == child ? "child" : "grandchild";
            object->addEventListener(type("added"), recorder(name), false, 0, false);
            object->addEventListener(type("added"), recorder((std::string(name) + ".capture").c_str()), true, 0, false);
        }
        child->dispatchEventAtTarget(type("added"));
        // Neither the parent's capture listener nor the grandchild hears the event. The child's
        // own capture listener stays silent as well, since capture listeners do not run at the
        // target.
        EXPECT_EQ(logText(), "child@2");
        // The subtree broadcast: each object in turn, parent first, each through its own chain.
        parent->dispatchSimpleEventToSubtree(type("added"), false, false);
        // Three separate dispatches are logged here. The parent is target first, with nothing
        // above it. The child comes next, after the parent's capture listener. For the grandchild
        // the capture listeners of parent and child run first. No entry has phase 3 because the
        // events do not bubble.
        EXPECT_EQ(logText(), "parent@2 parent.capture@1 child@2 parent.capture@1 child.capture@1 grandchild@2");
    });
}

TEST_F(TypedEventsTest, AThrowingConstructorIsReportedOnce) {
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        // The listener is needed for the test to reach the constructor, since no event is created
        // for a type that nobody listens to.
        dispatcher->addEventListener(type("asyncError"), recorder("async"), false, 0, false);
        // An error holder that is no Error: the constructor's coercion throws.
        const vexcore::Atom notAnError = newDispatcher()->toAtom();
        EXPECT_FALSE(dispatcher->dispatchAsyncErrorEvent(type("asyncError"), false, false, 2095, type("onResult"),
                                                         &notAnError));
        // The exception ends up with the host exactly once, and the call itself just answers
        // false. The empty log below confirms that the listener never ran, as there was no event
        // to give it.
        ASSERT_EQ(host.uncaught.size(), 1u);
        EXPECT_NE(host.uncaught[0].find("TypeError: Error #1034"), std::string::npos) << host.uncaught[0];
        EXPECT_EQ(logText(), "");
        // Without an error holder nothing happens; with one that is no object the player quits.
        EXPECT_FALSE(dispatcher->dispatchAsyncErrorEvent(type("asyncError"), false, false, 2095, type("x"), nullptr));
        const vexcore::Atom number = core_->intToAtom(3);
        // An int atom is not an object, so this case is settled by a quit request before any
        // constructor error can arise. That is why the uncaught list still has its one entry from
        // the first call.
        EXPECT_FALSE(dispatcher->dispatchAsyncErrorEvent(type("asyncError"), false, false, 2095, type("x"), &number));
        EXPECT_EQ(host.calls, std::vector<std::string>{"requestQuit"});
        EXPECT_EQ(host.uncaught.size(), 1u);
    });
}

TEST_F(TypedEventsTest, UnheardErrorsArePrintedUnlessAnUncaughtErrorListenerPreventsThem) {
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        host.debugger = true;
        // Nobody listens for any of the five calls that follow, yet four lines are printed. The
        // URL given here does not show up in the printed line, which has just the text for error
        // 2032.
        EXPECT_FALSE(dispatcher->dispatchIOErrorEvent(type("ioError"), false, false, 2032, "http://host/file"));
        // A status event counts as an unhandled error by its level: "status" prints nothing, while
        // the same code with level "error" in the next call gives a line.
        EXPECT_FALSE(dispatcher->dispatchStatusEvent(type("status"), false, false, type("Camera.Muted"), type("status")));
        EXPECT_FALSE(dispatcher->dispatchStatusEvent(type("status"), false, false, type("Camera.Muted"), type("error")));
        // With a null text the event is still printed when unheard, but its line stops after the
        // class name and has no "text=" part.
        EXPECT_FALSE(dispatcher->dispatchErrorEvent(type("error"), false, false, nullptr, 0));
        // The type is not passed by the caller here. The two strings fill the places in the
        // message of error 2095, giving "Loader was unable to invoke callback onData."
        EXPECT_FALSE(dispatcher->dispatchSecurityErrorEvent(2095, type("Loader"), type("onData")));
        EXPECT_EQ(host.console,
                  (std::vector<std::string>{"Error #2044: Unhandled IOErrorEvent:. text=Error #2032: Stream Error.",
                                            "Error #2044: Unhandled StatusEvent:. level=error, code=Camera.Muted",
                                            "Error #2044: Unhandled ErrorEvent:.",
                                            "Error #2044: Unhandled SecurityErrorEvent:. text=Error #2095: Loader was "
                                            "unable to invoke callback onData."}));
        // A listener hears the URL with a debugger attached; an error event without a text reaches nobody.
        dispatcher->addEventListener(type("ioError"), recorder("io"), false, 0, false);
        dispatcher->addEventListener(type("error"), recorder("error"), false, 0, false);
        EXPECT_FALSE(dispatcher->dispatchIOErrorEvent(type("ioError"), false, false, 2032, "http://host/file"));
        EXPECT_FALSE(dispatcher->dispatchErrorEvent(type("error"), false, false, nullptr, 0));
        // One entry for two dispatches: the listener for "error" is registered but is not called
        // for the event without a text.
        EXPECT_EQ(logText(), "io@2");
    });
}

TEST_F(TypedEventsTest, UrlsDifferOnlyBeforeTheirQueries) {
    const struct {
        const char* a;
        const char* b;
        bool differ;
    } cases[] = {
        {"http://a/x?one", "http://a/x?two", false},
        {"http://a/x", "http://a/x", false},
        {"http://a/x", "http://a/y", true},
        {"http://a/x?q", "http://a/xy", true},
        {nullptr, "http://a/x", false},
        {"http://a/x", nullptr, false},
    };
    for (const auto& entry : cases) {
        // The message replaces a null URL with "(none)", because a null char pointer must not be
        // streamed.
        EXPECT_EQ(urlsDiffer(entry.a, entry.b), entry.differ)
            << (entry.a ? entry.a : "(none)") << " / " << (entry.b ? entry.b : "(none)");
    }
}

TEST_F(TypedEventsTest, ResponseHeadersArePassedToTheScriptHalf) {
    runModel(R"(
public function headers(event:HTTPStatusEvent):void {
  var text:Array = [event.type, event.status, event.redirected, event.responseURL];
  for each (var header:Object in event.responseHeaders) text.push("[" + header.name + "|" + header.value + "]");
  log.push(text.join(" "));
}
)",
             [&](EngineCore&, RecordingHost&, ScriptObject&) {
                 // The header block used below covers the edge cases of splitting. "Content-Type:
                 // text/plain\t" loses the blanks and the tab around its value, while " X-Spaced "
                 // keeps the blanks around its name. The line without a colon is dropped, "Empty:"
                 // stays with an empty value, and the final line break adds no extra header.
                 EventDispatcherObject* dispatcher = newDispatcher();
                 dispatcher->addEventListener(
                     type("httpResponseStatus"),
                     vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("headers"))), false, 0,
                     false);
                 dispatcher->dispatchHttpResponseStatus(
                     200, type("http://a/x?1"), type("http://a/y"),
                     type("Content-Type:  text/plain\t\r\n X-Spaced : value \r\nno colon here\r\nEmpty:\r\n"));
                 // The third field is true because the two URLs differ before the query, /x
                 // against /y. Here responseURL is the second URL, unlike in the plain status
                 // event.
                 EXPECT_EQ(logText(), "httpResponseStatus 200 true http://a/y [Content-Type|text/plain] "
                                      "[ X-Spaced |value] [Empty|]");
             });
}

}  // namespace
}  // namespace lumio::testing
