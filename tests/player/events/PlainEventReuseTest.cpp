// A plain event that nothing kept serves its dispatcher's next plain dispatch, made new again; an
// event kept in any way is never touched again, and the next dispatch makes a new one.
#include <string>

#include "platform/gc/GCAllocationCounter.h"
#include "player/events/EventConstruction.h"
#include "player/events/EventObject.h"
#include "tests/player/events/EventModelFixture.h"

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
public function keepAndDrop(event:Event):void { held.push(event); held.pop(); }
public function keepWeakly(event:Event):void { weakKeys[event] = true; }
public function capture(event:Event):void { captured = function():Event { return event; }; }
public function throwIt(event:Event):void { throw event; }
public function heldText():String {
  var text:Array = [];
  for each (var event:Event in held) text.push(String(event) + " " + (event.target != null));
  return text.join(" ");
}
)";

// Allocations are counted against the same dispatches with a debugger attached, which makes every
// event new: the listeners' own allocations are the same either way.
TEST_F(PlainEventReuseTest, AnUnkeptEventServesTheNextDispatchMadeNew) {
    runModel(kListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        dispatcher->addEventListener(type("tick"), function("count"), false, 0, false);
        dispatcher->addEventListener(type("stop"), function("stopAndPrevent"), false, 0, false);
        dispatcher->addEventListener(type("stop"), function("describe"), false, 0, false);
        dispatcher->addEventListener(type("look"), function("describe"), false, 0, false);
        vexcore::String* tick = type("tick");
        EXPECT_FALSE(dispatcher->dispatchSimpleEvent(tick, false, false));
        const auto allocationsOfFour = [&](bool debugger) {
            host.debugger = debugger;
            pelgc::GCAllocationCounter counter(*core.gc());
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(dispatcher->dispatchSimpleEvent(tick, false, false));
            dispatcher->dispatchEventAtTarget(tick);
            host.debugger = false;
            return counter.allocations;
        };
        const auto allNew = allocationsOfFour(true);
        EXPECT_EQ(allocationsOfFour(false), allNew - 4);
        EXPECT_EQ(toplevel_->getPublicProperty(global_->toAtom(), type("calls")), core.intToAtom(9));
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
        bool reused;
    };
    const Case cases[] = {
        {"keep", false},        // an array holds it
        {"keepWeakly", false},  // a weak key names it
        {"capture", false},     // a closure's scope holds it
        {"throwIt", false},     // the exception record holds it
        {"keepAndDrop", true},  // held for a while, then let go
    };
    runModel(kListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        // What the second dispatch allocates: with a debugger attached its event is always new.
        const auto allocationsOfSecond = [&](const char* listener, bool debugger) {
            EventDispatcherObject* dispatcher = newDispatcher();
            dispatcher->addEventListener(type("first"), function(listener), false, 0, false);
            dispatcher->addEventListener(type("second"), function("count"), false, 0, false);
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("first"), true, false));
            vexcore::String* second = type("second");
            host.debugger = debugger;
            pelgc::GCAllocationCounter counter(*core.gc());
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(second, false, false));
            host.debugger = false;
            return counter.allocations;
        };
        const auto newEvent = allocationsOfSecond("count", true);
        for (const Case& row : cases) {
            SCOPED_TRACE(row.listener);
            EXPECT_EQ(allocationsOfSecond(row.listener, false), row.reused ? newEvent - 1 : newEvent);
        }
        // The kept event still reads as its own dispatch left it.
        EXPECT_EQ(script("heldText"), "[Event type=\"first\" bubbles=true cancelable=false eventPhase=2] true");
    });
}

// At the target the current target is held through the target: the two still read apart once the
// target changes, in either order of setting.
TEST_F(PlainEventReuseTest, TheCurrentTargetSurvivesAChangeOfTarget) {
    runModel("", [&](EngineCore&, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* first = newDispatcher();
        EventDispatcherObject* second = newDispatcher();
        vexcore::EventObject* event = constructPlainEvent(*first, type("x"), false, false);
        event->setTarget(first);
        event->setCurrentTarget(first);
        EXPECT_EQ(event->currentTarget(), first);
        event->setTarget(second);
        EXPECT_EQ(event->target(), second);
        EXPECT_EQ(event->currentTarget(), first);
        event->setCurrentTarget(second);
        event->setCurrentTarget(first);
        EXPECT_EQ(event->currentTarget(), first);
        event->clearTargets();
        EXPECT_EQ(event->target(), nullptr);
        EXPECT_EQ(event->currentTarget(), nullptr);
    });
}

}  // namespace
}  // namespace lumio::testing
