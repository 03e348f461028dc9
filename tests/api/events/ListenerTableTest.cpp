// The listener table: the hash set of long lists, weak listeners, and the registrations that some
// types make with the player and the display list.
#include <vector>

#include "net/security/SandboxTypes.h"
#include "api/events/ListenerList.h"
#include "api/events/ListenerTable.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

class ListenerTableTest : public EventModelFixture {};

TEST_F(ListenerTableTest, LongListsGetAHashSetThatStaysInStep) {
    runModel("", [&](EngineCore&, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        std::vector<ScriptObject*> listeners;
        for (int i = 0; i < 51; ++i) listeners.push_back(recorder(std::to_string(i).c_str()));
        const auto list = [&] { return dispatcher->findListenerList(type("ping"), false, 0, false); };
        for (int i = 0; i < 50; ++i) dispatcher->addEventListener(type("ping"), listeners[i], false, 0, false);
        // Built by the add that finds 50 records.
        EXPECT_FALSE(list()->hasHashSet());
        dispatcher->addEventListener(type("ping"), listeners[7], false, 0, false);
        EXPECT_TRUE(list()->hasHashSet());
        EXPECT_EQ(list()->length(), 50u);
        dispatcher->addEventListener(type("ping"), listeners[50], false, 0, false);
        EXPECT_EQ(list()->length(), 51u);
        // Removals keep the set in step: a removed listener may come back, a kept one stays a duplicate.
        dispatcher->removeEventListener(type("ping"), listeners[7], false);
        dispatcher->addEventListener(type("ping"), listeners[8], false, 0, false);
        EXPECT_EQ(list()->length(), 50u);
        dispatcher->addEventListener(type("ping"), listeners[7], false, 0, false);
        EXPECT_EQ(list()->length(), 51u);
        EXPECT_EQ(list()->at(50)->liveFunction(), listeners[7]);
    });
}

// A walk reads the records of its start: the first change copies them for every walk still
// reading the list, and walks begun after a change see it (nested walks are re-entrant dispatches).
TEST_F(ListenerTableTest, WalksKeepTheRecordsOfTheirStartWhateverChanges) {
    runModel("", [&](EngineCore& core, RecordingHost&, ScriptObject&) {
        auto* list = new (core.gc()) ListenerList(core.gc(), type("ping"));
        const auto record = [&](const char* name) {
            return ListenerRecord::create(core.gc(), recorder(name), false, nullptr, nullptr);
        };
        ListenerRecord* a = record("a");
        ListenerRecord* b = record("b");
        list->add(a);
        list->add(b);
        const auto recordsOf = [](const ListenerList::Walk& walk) {
            std::vector<ListenerRecord*> records;
            for (uint32_t i = 0; i < walk.length(); ++i) records.push_back(walk.at(i));
            return records;
        };
        using Records = std::vector<ListenerRecord*>;
        ListenerList::Walk outer(*list);
        {
            ListenerList::Walk inner(*list);
            list->removeAt(0);
            EXPECT_EQ(recordsOf(outer), (Records{a, b}));
            EXPECT_EQ(recordsOf(inner), (Records{a, b}));
            ListenerList::Walk later(*list);
            EXPECT_EQ(recordsOf(later), (Records{b}));
            ListenerRecord* c = record("c");
            list->add(c);
            EXPECT_EQ(recordsOf(later), (Records{b}));
            EXPECT_EQ(recordsOf(outer), (Records{a, b}));
            ListenerList::Walk last(*list);
            EXPECT_EQ(recordsOf(last), (Records{b, c}));
        }
        EXPECT_EQ(list->length(), 2u);
        EXPECT_EQ(recordsOf(outer), (Records{a, b}));
    });
}

// A listener that drops the table and registers again: the walk goes on in the new table's group of
// the phase below the priority that ran, and ends when that group is not there.
TEST_F(ListenerTableTest, ADispatchGoesOnInATableReplacedByAListener) {
    runModel(R"(
public function replacer(event:Event):void {
  log.push("replacer@" + event.eventPhase);
  newDispatcher().addEventListener("activate", recorder("activate"));
}
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 const struct {
                     bool capture;
                     const char* heard;
                 } cases[] = {{false, "replacer@2 low@2"}, {true, "replacer@2"}};
                 for (const auto& c : cases) {
                     EventDispatcherObject* dispatcher = newDispatcher();
                     dispatcher->addEventListener(type("ping"), vexcore::atomObject(toplevel_->getPublicProperty(
                                                                    global_->toAtom(), type("replacer"))),
                                                  false, 10, false);
                     dispatcher->addEventListener(type("ping"), recorder("dropped"), false, 0, false);
                     // Native code inside the listener: the replacer's broadcast registration runs it.
                     host.onBroadcastAdd = [&](EventDispatcherObject&) {
                         dispatcher->removeAllListeners();
                         dispatcher->addEventListener(type("ping"), recorder("high"), c.capture, 20, false);
                         dispatcher->addEventListener(type("ping"), recorder("low"), c.capture, -5, false);
                     };
                     dispatcher->dispatchSimpleEvent(type("ping"), false, false);
                     EXPECT_EQ(logText(), c.heard) << "capture " << c.capture;
                 }
             });
}

TEST_F(ListenerTableTest, WeakListenersLeaveAfterACollection) {
    runModel("", [&](EngineCore& core, RecordingHost& host, ScriptObject&) {
        EventDispatcherObject* dispatcher = newDispatcher();
        dispatcher->addEventListener(type("ping"), recorder("weak"), false, 0, true);
        ScriptObject* strong = recorder("strong");
        dispatcher->addEventListener(type("ping"), strong, false, 0, false);
        const auto ping = [&] { dispatcher->dispatchSimpleEvent(type("ping"), false, false); };
        ping();
        EXPECT_EQ(logText(), "weak@2 strong@2");
        // Nothing else holds the weak listener: a collection (one that leaves out the native stack, where
        // this frame may still have the pointer) takes it, and the list drops the record at its first
        // lookup after the collection.
        const uint32_t before = host.collectionCount();
        core.gc()->collect(false, false);
        EXPECT_GT(host.collectionCount(), before);
        EXPECT_EQ(dispatcher->findListenerList(type("ping"), false, 0, false)->length(), 1u);
        ping();
        EXPECT_EQ(logText(), "strong@2");
    });
}

TEST_F(ListenerTableTest, BroadcastRegistrationsFollowTheirCounters) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* sprite = newDispatcher();
        display.add(sprite, FakeDisplay::Kind::kDisplayObject, nullptr, &sandboxA);
        ScriptObject* first = recorder("first");
        ScriptObject* second = recorder("second");
        // Two enterFrame listeners register the display object once; it leaves with the last.
        sprite->addEventListener(type("enterFrame"), first, false, 0, false);
        sprite->addEventListener(type("enterFrame"), second, false, 0, false);
        EXPECT_EQ(host.calls, std::vector<std::string>{"add 0"});
        sprite->removeEventListener(type("enterFrame"), first, false);
        EXPECT_EQ(host.calls.size(), 1u);
        sprite->removeEventListener(type("enterFrame"), second, false);
        sprite->removeEventListener(type("enterFrame"), second, false);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"add 0", "remove 0"}));
        host.calls.clear();

        // activate: any dispatcher but a window joins the player's list.
        EventDispatcherObject* window = newDispatcher();
        display.add(window, FakeDisplay::Kind::kNativeWindow, nullptr, &sandboxA);
        window->addEventListener(type("activate"), first, false, 0, false);
        EXPECT_TRUE(host.calls.empty());
        EventDispatcherObject* plain = newDispatcher();
        plain->addEventListener(type("activate"), first, false, 0, false);
        plain->addEventListener(type("throttle"), first, false, 0, false);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"add 4", "add 6"}));
        plain->removeAllListeners();
        EXPECT_EQ(host.calls, (std::vector<std::string>{"add 4", "add 6", "remove 4", "remove 6"}));
        EXPECT_FALSE(plain->hasListener(type("activate"), false));

        // allComplete: only for local-trusted callers and the application's content.
        const auto registrations = [&] { return std::count(host.calls.begin(), host.calls.end(), "allComplete"); };
        plain->addEventListener(type("allComplete"), first, false, 0, false);
        host.callerContext = &sandboxA;
        plain->addEventListener(type("allComplete"), second, false, 0, false);
        EXPECT_EQ(registrations(), 0);
        // Local security switched off: every local file is trusted.
        SecurityTestHost unenforced;
        unenforced.enforced = false;
        SecurityContextTable localTable(unenforced);
        host.callerContext =
            localTable.contextForURL(UrlResolution("file:///d/m.lmv"), 9, true, SecurityContextTable::kUseLocalFiles);
        ASSERT_EQ(host.callerContext->sandboxType(), kSandboxLocalTrusted);
        plain->addEventListener(type("allComplete"), recorder("third"), false, 0, false);
        EXPECT_EQ(host.calls.back(), "allComplete");
        host.callerContext = &securityTable.applicationContext();
        plain->addEventListener(type("allComplete"), recorder("fourth"), false, 0, false);
        EXPECT_EQ(registrations(), 2);
    });
}

TEST_F(ListenerTableTest, FrameLabelListenersNeedAFrameLabel) {
    FakeDisplay display;
    runModel(R"(
public var plain:EventDispatcher = new EventDispatcher();
public function register():String {
  try {
    plain.addEventListener(Event.FRAME_LABEL, recorder("label"));
  } catch (error:TypeError) {
    return error.message;
  }
  return "registered";
}
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 EXPECT_EQ(text(core_->atomToString(call("register", {}))),
                           "Error #3722: Event.FRAME_LABEL event can only be registered with FrameLabel object.");
                 auto* plain = static_cast<EventDispatcherObject*>(
                     vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type("plain"))));
                 EXPECT_FALSE(plain->hasListener(type("frameLabel"), true));
                 EventDispatcherObject* label = newDispatcher();
                 display.add(label, FakeDisplay::Kind::kFrameLabel, nullptr, &sandboxA);
                 label->addEventListener(type("frameLabel"), recorder("label"), false, 0, false);
                 EXPECT_TRUE(label->hasListener(type("frameLabel"), true));
                 EXPECT_EQ(host.calls, std::vector<std::string>{"add 3"});
             });
}

TEST_F(ListenerTableTest, LoaderInfoListenersShowOnlyToCodeThatMayAccessThem) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* info = newDispatcher();
        display.add(info, FakeDisplay::Kind::kLoaderInfo, nullptr, &sandboxA);
        host.callerContext = &sandboxB;
        info->addEventListener(type("init"), recorder("init"), false, 0, false);
        EXPECT_TRUE(info->hasListener(type("init"), true));
        host.callerContext = &sandboxA;
        EXPECT_FALSE(info->hasListener(type("init"), true));
        EXPECT_TRUE(info->hasListener(type("init"), false));
        // Asked through API code that runs as another sandbox's, the movie code that called it decides.
        host.callingContext = &sandboxB;
        EXPECT_TRUE(info->hasListener(type("init"), true));
        host.callingContext = nullptr;
    });
}

}  // namespace
}  // namespace lumio::testing
