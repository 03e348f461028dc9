// A plain event that nothing kept serves its dispatcher's next plain dispatch, made new again; an
// event kept in any way is never touched again, and the next dispatch makes a new one.
#include <string>

#include "platform/gc/GCAllocationCounter.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventObject.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

class PlainEventReuseTest : public EventModelFixture {
protected:
    ScriptObject* function(const char* name) {
        return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
    }
    std::string script(const char* name) { return text(core_->atomToString(call(name, {}))); }
};

constexpr const char* kListeners = R"(
import lumio.utils.Dictionary;
public var calls:int = 0;
public var held:Array = [];
public var weakKeys:Dictionary = new Dictionary(true);
public var captured:Function = null;
public function count(event:Event):void { ++calls; }
public function describe(event:Event):void {
  log.push(String(event) + " " + event.isDefaultPrevented() + " " + (event.target != null));
}
public function stopAndPrevent(event:Event):void {
  event.preventDefault();
  event.stopImmediatePropagation();
}
public function keep(event:Event):void { held.push(event); }
public function preventAndNest(event:Event):void {
  event.preventDefault();
  (event.target as EventDispatcher).addEventListener("activate", count);
}
public function keepAndDrop(event:Event):void { held.push(event); held.pop(); }
public function keepWeakly(event:Event):void { weakKeys[event] = true; }
public function capture(event:Event):void { captured = function():Event { return event; }; }
public function throwIt(event:Event):void { throw event; }
public var aggregates:Array = [];
public function newAggregated():EventDispatcher {
  var target:EventDispatcher = new EventDispatcher();
  aggregates.push(target);
  var dispatcher:EventDispatcher = new EventDispatcher(target);
  kept.push(dispatcher);
  return dispatcher;
}
public var hook:EventDispatcher = new EventDispatcher();
// Runs the test's native hook: a first "activate" listener reaches the host.
public function hooked(event:Event):void {
  hook.addEventListener("activate", count);
  hook.removeEventListener("activate", count);
}
// Keeps the event and lets go of the script's own hold on its target.
public function keepAndForget(event:Event):void {
  held.push(event);
  (event.target === kept[kept.length - 1] ? kept : aggregates).pop();
}
public function heldTargetIs(target:Object):Boolean { return held[held.length - 1].target === target; }
public function heldText():String {
  var text:Array = [];
  for each (var event:Event in held) text.push(String(event) + " " + (event.target != null));
  return text.join(" ");
}
)";

// Allocations are counted against the same dispatches with a debugger attached, which makes every
// event new: the listeners' own allocations are the same either way. The waiting spare holds no
// reference to its dispatcher (a new event holds its own until a reap frees it: the dispatcher's count
// is read where only the spare served).
TEST_F(PlainEventReuseTest, AnUnkeptEventServesTheNextDispatchMadeNew) {
    runModel(kListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        dispatcher->addEventListener(type("tick"), function("count"), false, 0, false);
        dispatcher->addEventListener(type("stop"), function("stopAndPrevent"), false, 0, false);
        dispatcher->addEventListener(type("stop"), function("describe"), false, 0, false);
        dispatcher->addEventListener(type("look"), function("describe"), false, 0, false);
        vexcore::String* tick = type("tick");
        // The first plain dispatch parks nothing; the second's event becomes the spare.
        EXPECT_FALSE(dispatcher->dispatchSimpleEvent(tick, false, false));
        const uint32_t dispatcherCount = dispatcher->count();
        EXPECT_FALSE(dispatcher->dispatchSimpleEvent(tick, false, false));
        const auto allocationsOfFour = [&](bool debugger) {
            host.debugger = debugger;
            pelgc::GCAllocationCounter counter(*core.gc());
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(dispatcher->dispatchSimpleEvent(tick, false, false));
            dispatcher->dispatchEventAtTarget(tick);
            host.debugger = false;
            return counter.allocations;
        };
        const auto reused = allocationsOfFour(false);
        EXPECT_EQ(dispatcher->count(), dispatcherCount);
        EXPECT_EQ(reused, allocationsOfFour(true) - 4);
        EXPECT_EQ(toplevel_->getPublicProperty(global_->toAtom(), type("calls")), core.intToAtom(10));
        // The stop flags and the prevented default of one dispatch do not reach the next, nor do its
        // type and options.
        EXPECT_TRUE(dispatcher->dispatchSimpleEvent(type("stop"), false, true));
        EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("look"), true, false));
        EXPECT_EQ(logText(), "[Event type=\"look\" bubbles=true cancelable=false eventPhase=2] false true");
    });
}

TEST_F(PlainEventReuseTest, AKeptEventIsLeftAsItIsAndTheNextDispatchMakesANewOne) {
    struct Case {
        const char* listener;
        bool earlierDispatch;  // a plain dispatch before "first"
        bool reused;
    };
    const Case cases[] = {
        {"keep", true, false},        // an array holds it
        {"keepWeakly", true, false},  // a weak key names it
        {"capture", true, false},     // a closure's scope holds it
        {"throwIt", true, false},     // the exception record holds it
        {"keepAndDrop", true, true},  // held for a while, then let go
        {"count", false, false},      // the dispatcher's first plain event is never parked
    };
    runModel(kListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        // What the last dispatch allocates: with a debugger attached its event is always new.
        const auto allocationsOfLast = [&](const Case& row, bool debugger) {
            EventDispatcherObject* dispatcher = newDispatcher();
            dispatcher->addEventListener(type("first"), function(row.listener), false, 0, false);
            dispatcher->addEventListener(type("second"), function("count"), false, 0, false);
            vexcore::String* second = type("second");
            if (row.earlierDispatch) {
                EXPECT_FALSE(dispatcher->dispatchSimpleEvent(second, false, false));
            }
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("first"), true, false));
            host.debugger = debugger;
            pelgc::GCAllocationCounter counter(*core.gc());
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(second, false, false));
            host.debugger = false;
            return counter.allocations;
        };
        const auto newEvent = allocationsOfLast({"count", true, false}, true);
        for (const Case& row : cases) {
            SCOPED_TRACE(row.listener);
            EXPECT_EQ(allocationsOfLast(row, false), row.reused ? newEvent - 1 : newEvent);
        }
        // The kept event still reads as its own dispatch left it.
        EXPECT_EQ(script("heldText"), "[Event type=\"first\" bubbles=true cancelable=false eventPhase=2] true");
    });
}

// While the spare serves a dispatch its target is not counted; a kept event counts it once the
// dispatch ends. Reaps and collections inside the listeners and after the dispatch leave the target
// alive and named by the kept event, also where a listener let go of the script's hold on it and the
// dispatcher lost its aggregate target meanwhile (the target's last other count). With a debugger or
// the sampler attached the event is new and counts its target from the start.
TEST_F(PlainEventReuseTest, AKeptSpareCountsItsTargetOnceItsDispatchEnds) {
    enum class Tool { kNone, kDebugger, kSampler };
    struct Case {
        const char* maker;
        const char* listener;
        bool retarget;  // the hook drops the dispatcher's aggregate target
        Tool tool;
        int64_t during;  // the target's count inside the listeners, against its count before the dispatch
        int64_t after;   // the same once the dispatch has ended
    };
    const Case cases[] = {
        {"newDispatcher", "keep", false, Tool::kNone, 0, 1},
        {"newDispatcher", "count", false, Tool::kNone, 0, 0},
        {"newAggregated", "keep", false, Tool::kNone, 0, 1},
        {"newAggregated", "count", false, Tool::kNone, 0, 0},
        {"newDispatcher", "keepAndForget", false, Tool::kNone, -1, 0},
        {"newAggregated", "keepAndForget", false, Tool::kNone, -1, 0},
        {"newAggregated", "keepAndForget", true, Tool::kNone, -2, -1},
        {"newAggregated", "keepAndForget", true, Tool::kDebugger, -1, -1},
        {"newDispatcher", "keep", false, Tool::kSampler, 1, 1},
    };
    runModel(kListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        const auto reapAndCollect = [&] {
            core.gc()->reap(true);
            core.gc()->collect(true, true);
        };
        for (const Case& row : cases) {
            constexpr const char* kToolNames[] = {"", " debugger", " sampler"};
            SCOPED_TRACE(std::string(row.maker) + " " + row.listener + (row.retarget ? " retarget" : "") +
                         kToolNames[static_cast<int>(row.tool)]);
            auto* dispatcher = static_cast<EventDispatcherObject*>(vexcore::atomObject(call(row.maker, {})));
            ScriptObject* target = dispatcher->dispatchTarget();
            const bool keeps = std::string(row.listener) != "count";
            dispatcher->addEventListener(type("warm"), function("count"), false, 0, false);
            dispatcher->addEventListener(type("go"), function(row.listener), false, 0, false);
            dispatcher->addEventListener(type("go"), function("hooked"), false, 0, false);
            // Two plain dispatches park the spare, which holds no count on the target; the reap frees the
            // first one's event and its count.
            for (int i = 0; i < 2; ++i) EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("warm"), false, false));
            reapAndCollect();
            const int64_t before = target->count();
            const auto expectTargetHeld = [&](int64_t added) {
                EXPECT_EQ(static_cast<int64_t>(target->count()) - before, added);
                if (keeps) {
                    EXPECT_EQ(call("heldTargetIs", {target->toAtom()}), vexcore::kTrueAtom);
                }
            };
            bool hookRan = false;
            host.onBroadcastAdd = [&](EventDispatcherObject&) {
                hookRan = true;
                if (row.retarget) dispatcher->setAggregateTarget(nullptr);
                reapAndCollect();
                expectTargetHeld(row.during);
            };
            host.debugger = row.tool == Tool::kDebugger;
            host.sampler = row.tool == Tool::kSampler;
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("go"), false, false));
            host.debugger = false;
            host.sampler = false;
            host.onBroadcastAdd = nullptr;
            EXPECT_TRUE(hookRan);
            reapAndCollect();
            expectTargetHeld(row.after);
        }
    });
}

// A listener's native call dispatches a plain event on the same dispatcher while the spare serves the
// outer dispatch: the inner one gets an event of its own, and the outer event keeps its type, flags
// and target.
TEST_F(PlainEventReuseTest, ANestedDispatchLeavesTheOuterEventAlone) {
    runModel(kListeners, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        dispatcher->addEventListener(type("outer"), function("preventAndNest"), false, 0, false);
        dispatcher->addEventListener(type("outer"), function("describe"), false, 0, false);
        dispatcher->addEventListener(type("inner"), function("describe"), false, 0, false);
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("inner"), false, false));
        (void)logText();
        host.onBroadcastAdd = [&](EventDispatcherObject& nested) {
            EXPECT_FALSE(nested.dispatchSimpleEvent(type("inner"), false, false));
        };
        EXPECT_TRUE(dispatcher->dispatchSimpleEvent(type("outer"), false, true));
        EXPECT_EQ(logText(),
                  "[Event type=\"inner\" bubbles=false cancelable=false eventPhase=2] false true "
                  "[Event type=\"outer\" bubbles=false cancelable=true eventPhase=2] true true");
    });
}

// At the target the current target is held through the target, counted once: the two still read
// apart, each counted, once the target changes, in either order of setting.
TEST_F(PlainEventReuseTest, TheCurrentTargetSurvivesAChangeOfTarget) {
    runModel("", [&](EngineCore&, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* first = newDispatcher();
        EventDispatcherObject* second = newDispatcher();
        const uint32_t firstCount = first->count();
        const uint32_t secondCount = second->count();
        // The references the event adds to each dispatcher.
        const auto expectHeld = [&](uint32_t onFirst, uint32_t onSecond) {
            EXPECT_EQ(first->count(), firstCount + onFirst);
            EXPECT_EQ(second->count(), secondCount + onSecond);
        };
        vexcore::EventObject* event = constructPlainEvent(*first, type("x"), false, false);
        event->setTarget(first);
        event->setCurrentTarget(first);
        EXPECT_EQ(event->currentTarget(), first);
        expectHeld(1, 0);
        event->setTarget(second);
        EXPECT_EQ(event->target(), second);
        EXPECT_EQ(event->currentTarget(), first);
        expectHeld(1, 1);
        event->setCurrentTarget(second);
        expectHeld(0, 1);
        event->setCurrentTarget(first);
        EXPECT_EQ(event->currentTarget(), first);
        expectHeld(1, 1);
        event->clearTargets();
        EXPECT_EQ(event->target(), nullptr);
        EXPECT_EQ(event->currentTarget(), nullptr);
        expectHeld(0, 0);
    });
}

}  // namespace
}  // namespace lumio::testing
