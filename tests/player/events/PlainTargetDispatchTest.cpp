// A plain dispatch on a dispatcher outside the display list finds its listeners once and makes the
// event at the first list that has records: what the listeners hear, what the dispatch answers and
// when an event is made stay as they are for every other dispatch.
#include <functional>
#include <string>
#include <vector>

#include "platform/gc/GCAllocationCounter.h"
#include "tests/player/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

class PlainTargetDispatchTest : public EventModelFixture {};

TEST_F(PlainTargetDispatchTest, ListenersHearThePlainEventAsBefore) {
    struct Case {
        const char* name;
        std::function<void(EventDispatcherObject&)> listen;
        bool cancelable;
        const char* log;
        bool prevented;
        std::size_t uncaught;
    };
    auto add = [this](EventDispatcherObject& dispatcher, const char* name, const char* stop, bool capture,
                      int32_t priority) {
        dispatcher.addEventListener(type("tick"), recorder(name, stop), capture, priority, false);
    };
    const Case cases[] = {
        {"capture listeners are never called", [&](EventDispatcherObject& d) { add(d, "capture", "", true, 0); }, false,
         "", false, 0},
        {"both groups: the target phase only",
         [&](EventDispatcherObject& d) {
             add(d, "capture", "", true, 0);
             add(d, "bubble", "", false, 0);
         },
         false, "bubble@2", false, 0},
        {"an emptied list above the first that has records",
         [&](EventDispatcherObject& d) {
             ScriptObject* gone = recorder("gone");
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
    };
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        for (const Case& row : cases) {
            SCOPED_TRACE(row.name);
            host.uncaught.clear();
            EventDispatcherObject* dispatcher = newDispatcher();
            row.listen(*dispatcher);
            // The first dispatch makes a new event, the later ones reuse the spare: both the same.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(dispatcher->dispatchSimpleEvent(type("tick"), false, row.cancelable), row.prevented);
                EXPECT_EQ(logText(), row.log);
            }
            EXPECT_EQ(host.uncaught.size(), 3 * row.uncaught);
        }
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
    runModel("", [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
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
