// A plain dispatch on a dispatcher outside the display list finds its listeners once and makes the
// event at the first list that has records: what the listeners hear, what the dispatch answers and
// when an event is made stay as they are for every other dispatch.
#include <functional>
#include <string>
#include <vector>

#include "platform/gc/GCAllocationCounter.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::EventObject;
using vexcore::ScriptObject;
using vexcore::String;

class PlainTargetDispatchTest : public EventModelFixture {
protected:
    ScriptObject* listener(const char* name, const char* stop = "") {
        return vexcore::atomObject(call("heard", {string(name), string(stop)}));
    }
};

// heard(name, stop) logs "name@phase", with "?" after it unless the event's target and current target
// are both `expected`, then calls the stop method named by stop; "activate" registers for a broadcast,
// which runs the host's native hook inside the listener.
constexpr const char* kTargetListeners = R"(
public var expected:Object = null;
public function heard(name:String, stop:String = ""):Function {
  return function(event:Event):void {
    log.push(name + "@" + event.eventPhase + (event.target === expected && event.currentTarget === expected ? "" : "?"));
    if (stop == "activate") (event.target as EventDispatcher).addEventListener("activate", heard("never"));
    else if (stop != "") event[stop]();
  };
}
public function plainDispatcher():EventDispatcher {
  expected = newDispatcher();
  return expected as EventDispatcher;
}
public function aggregatingDispatcher():EventDispatcher {
  expected = newDispatcher();
  var dispatcher:EventDispatcher = new EventDispatcher(expected as EventDispatcher);
  kept.push(dispatcher);
  return dispatcher;
}
public function keep(object:Object):void { kept.push(object); }
)";

TEST_F(PlainTargetDispatchTest, ListenersHearThePlainEventAsBefore) {
    struct Case {
        const char* name;
        std::function<void(EventDispatcherObject&)> listen;
        bool cancelable;
        const char* log;
        bool prevented;
        std::size_t uncaught;
        // The script function that makes the dispatcher, and the native code a listener's "activate"
        // registration runs.
        const char* make = "plainDispatcher";
        std::function<void(EventDispatcherObject&)> native = nullptr;
        // What the second and third dispatches log, when not log.
        const char* laterLog = nullptr;
    };
    auto add = [this](EventDispatcherObject& dispatcher, const char* name, const char* stop, bool capture,
                      int32_t priority) {
        dispatcher.addEventListener(type("tick"), listener(name, stop), capture, priority, false);
    };
    int nesting = 0;
    const Case cases[] = {
        {"capture listeners are never called", [&](EventDispatcherObject& d) { add(d, "capture", "", true, 0); }, false,
         "", false, 0},
        {"both groups: the target phase only",
         [&](EventDispatcherObject& d) {
             add(d, "capture", "", true, 0);
             add(d, "bubble", "", false, 0);
         },
         false, "bubble@2", false, 0},
        {"both groups, the default prevented at the target",
         [&](EventDispatcherObject& d) {
             add(d, "capture", "preventDefault", true, 0);
             add(d, "bubble", "preventDefault", false, 0);
         },
         true, "bubble@2", true, 0},
        {"an emptied list above the first that has records",
         [&](EventDispatcherObject& d) {
             ScriptObject* gone = listener("gone");
             d.addEventListener(type("tick"), gone, false, 5, false);
             d.removeEventListener(type("tick"), gone, false);
             add(d, "low", "", false, 0);
         },
         false, "low@2", false, 0},
        {"priorities, highest first",
         [&](EventDispatcherObject& d) {
             add(d, "zero", "", false, 0);
             add(d, "three", "", false, 3);
             add(d, "minus", "", false, -1);
         },
         false, "three@2 zero@2 minus@2", false, 0},
        {"a throwing listener is reported and the walk goes on",
         [&](EventDispatcherObject& d) {
             add(d, "throws", "noSuchMethod", false, 1);
             add(d, "after", "", false, 0);
         },
         false, "throws@2 after@2", false, 1},
        {"stopImmediatePropagation ends the walk",
         [&](EventDispatcherObject& d) {
             add(d, "first", "stopImmediatePropagation", false, 1);
             add(d, "never", "", false, 0);
         },
         false, "first@2", false, 0},
        {"a prevented default is the answer", [&](EventDispatcherObject& d) { add(d, "p", "preventDefault", false, 0); },
         true, "p@2", true, 0},
        {"a default that cannot be prevented", [&](EventDispatcherObject& d) { add(d, "p", "preventDefault", false, 0); },
         false, "p@2", false, 0},
        {"a dispatcher made with another dispatcher as its target",
         [&](EventDispatcherObject& d) { add(d, "aggregated", "", false, 0); }, false, "aggregated@2", false, 0,
         "aggregatingDispatcher"},
        // The nested dispatch makes an event of its own; the outer one keeps its target for "after".
        {"a listener dispatches the same type again",
         [&](EventDispatcherObject& d) {
             add(d, "nests", "activate", false, 1);
             add(d, "after", "", false, 0);
         },
         false, "nests@2 nests@2 after@2 after@2", false, 0, "plainDispatcher",
         [&](EventDispatcherObject& d) {
             if (nesting++ == 0) {
                 EXPECT_FALSE(d.dispatchSimpleEvent(type("tick"), false, false));
             }
         },
         "nests@2 after@2"},
        {"a listener removes every listener",
         [&](EventDispatcherObject& d) {
             add(d, "drops", "activate", false, 1);
             add(d, "never", "", false, 0);
         },
         false, "drops@2", false, 0, "plainDispatcher", [](EventDispatcherObject& d) { d.removeAllListeners(); }, ""},
    };
    runModel(kTargetListeners, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        for (const Case& row : cases) {
            SCOPED_TRACE(row.name);
            host.uncaught.clear();
            host.onBroadcastAdd = row.native;
            auto* dispatcher = static_cast<EventDispatcherObject*>(vexcore::atomObject(call(row.make, {})));
            row.listen(*dispatcher);
            // The first dispatch makes a new event, the later ones reuse the spare: both the same.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(dispatcher->dispatchSimpleEvent(type("tick"), false, row.cancelable), row.prevented);
                EXPECT_EQ(logText(), i == 0 || row.laterLog == nullptr ? row.log : row.laterLog);
            }
            EXPECT_EQ(host.uncaught.size(), 3 * row.uncaught);
        }
        host.onBroadcastAdd = nullptr;
    });
}

// A dispatcher whose hooks count their calls and then do the base class's work: with kOwnHooks it
// answers for a listener of its own beside the table ("tick", heard by its invokeListeners), as a
// text line answers for its mirrors; without, it declares the hooks the base class's and the
// dispatch walks the table alone. It adds no fields: it takes the script class's object layout.
template <bool kOwnHooks>
class HookCountingDispatcher final : public EventDispatcherObject {
public:
    using EventDispatcherObject::EventDispatcherObject;
    static inline int hookCalls = 0;

    bool hasListener(String* type, bool checkSecurity) override {
        ++hookCalls;
        return (kOwnHooks && type == core()->internConstantStringLatin1("tick")) ||
               EventDispatcherObject::hasListener(type, checkSecurity);
    }
    void invokeListeners(EventObject& event, bool checkSecurity) override {
        ++hookCalls;
        EventDispatcherObject::invokeListeners(event, checkSecurity);
    }
    [[nodiscard]] bool usesBaseListenerHooks() const override { return !kOwnHooks; }
};

template <bool kOwnHooks>
EventDispatcherObject* hookCountingDispatcher(const EventDispatcherObject& model) {
    HookCountingDispatcher<kOwnHooks>::hookCalls = 0;
    return new (model.gc(), model.vtable()->traits()) HookCountingDispatcher<kOwnHooks>(model.vtable(), model.delegate());
}

// The short way runs only for dispatchers whose listener hooks are the base class's: it asks no hook,
// which shows it ran. The others' hooks are asked (the chain test, then the target walk), and what
// they answer for is heard.
TEST_F(PlainTargetDispatchTest, OnlyDispatchersWithTheBaseHooksTakeTheShortWay) {
    runModel(kTargetListeners, [&](EngineCore&, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* model = newDispatcher();
        EventDispatcherObject* plain = hookCountingDispatcher<false>(*model);
        call("keep", {plain->toAtom()});
        plain->addEventListener(type("tick"), recorder("table"), false, 0, false);
        EXPECT_FALSE(plain->dispatchSimpleEvent(type("tick"), false, false));
        EXPECT_EQ(logText(), "table@2");
        EXPECT_EQ(HookCountingDispatcher<false>::hookCalls, 0);

        EventDispatcherObject* own = hookCountingDispatcher<true>(*model);
        call("keep", {own->toAtom()});
        EXPECT_FALSE(own->dispatchSimpleEvent(type("tick"), false, false));
        EXPECT_EQ(HookCountingDispatcher<true>::hookCalls, 2);
    });
}

// The event is made when anyone listens, a capture listener included, and never when nobody does: no
// listener, an emptied list, listeners of other types only.
TEST_F(PlainTargetDispatchTest, AnEventIsMadeOnlyWhenSomeoneListens) {
    struct Case {
        const char* name;
        std::function<void(EventDispatcherObject&)> listen;
        bool made;
    };
    auto add = [this](EventDispatcherObject& dispatcher, const char* name, bool capture) {
        dispatcher.addEventListener(type(name), recorder(name), capture, 0, false);
    };
    const Case cases[] = {
        {"no table", [](EventDispatcherObject&) {}, false},
        {"other types only", [&](EventDispatcherObject& d) { add(d, "other", false); }, false},
        {"an emptied list",
         [&](EventDispatcherObject& d) {
             ScriptObject* gone = recorder("gone");
             d.addEventListener(type("tick"), gone, false, 0, false);
             d.removeEventListener(type("tick"), gone, false);
         },
         false},
        {"a capture listener of another type", [&](EventDispatcherObject& d) { add(d, "other", true); }, false},
        {"a capture listener", [&](EventDispatcherObject& d) { add(d, "tick", true); }, true},
    };
    runModel(kTargetListeners, [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        for (const Case& row : cases) {
            SCOPED_TRACE(row.name);
            EventDispatcherObject* dispatcher = newDispatcher();
            row.listen(*dispatcher);
            // With a debugger attached every plain event is new, so a made event shows as an allocation.
            host.debugger = true;
            pelgc::GCAllocationCounter counter(*core.gc());
            EXPECT_FALSE(dispatcher->dispatchSimpleEvent(type("tick"), false, false));
            host.debugger = false;
            EXPECT_EQ(counter.allocations > 0, row.made);
            EXPECT_EQ(logText(), "");
        }
    });
}

}  // namespace
}  // namespace lumio::testing
