// One event's way through a display chain: the phase order (checked against a DOM implementation's),
// security cuts, the stage's own capture, the keyboard route through the application object and the
// recursion limit.
#include <fstream>
#include <sstream>

#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventObject.h"
#include "tests/api/events/EventModelFixture.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::EventObject;
using vexcore::ScriptObject;

// The base fixture supplies the script engine, the log and the sandboxes; the two helpers here add
// what a display chain needs. Call node only inside a runModel body, because newDispatcher runs a
// script function that exists only once the helper script has been loaded.
class DispatchPhasesTest : public EventModelFixture {
protected:
    // A dispatcher that the fake display list knows as a display object under parent.
    EventDispatcherObject* node(FakeDisplay& display, ScriptObject* parent, SecurityContext* context,
                                FakeDisplay::Kind kind = FakeDisplay::Kind::kDisplayObject) {
        EventDispatcherObject* object = newDispatcher();
        display.add(object, kind, parent, context);
        return object;
    }
    // Passing the class separately from the name matters for keyboard events: the application is
    // visited for a KeyboardEvent, but not for a plain Event whose type happens to be "keyDown".
    EventObject* event(const char* name, bool bubbles, lumio::ApiClass eventClass = lumio::ApiClass::Event) {
        return constructEvent(EngineHost::of(*core_).apiClasses(), eventClass,
                              {string(name), booleanArgument(bubbles), booleanArgument(true)});
    }
};

// One row of the DOM table: the case and the calls it gave.
struct OracleCase {
    bool bubbles = false;
    // Name of the event method that the chosen listener calls after logging itself; the recorder
    // looks it up on the event by this name.
    std::string stopKind;
    // Stays empty when the row names no listener. No node has an empty name, so then nothing stops
    // the event, whatever stopKind holds.
    std::string node;
    // Registration order, 0 or 1, among the listeners of the same node and the same capture flag.
    int index = 0;
    bool capture = false;
    // The expected log as one string, with entries such as "a.0@1" separated by spaces.
    std::string calls;
};

// Each line reads "bubbles stopKind where : calls", where the third field is "-" or
// node.index.phase. For "a.1.capture" the first dot is at 1, so node is "a", index is '1' - '0' =
// 1, and the text from position 4 on is "capture". The index must be a single digit, since the
// phase word is taken at a fixed distance from the dot.
std::vector<OracleCase> readOracleTable() {
    // The path is built from this source file's own location. If the table cannot be opened, the
    // loop reads nothing and an empty vector comes back, which the caller's size check turns into
    // a failure.
    std::ifstream in(sourcePath(__FILE__).parent_path() / "oracle" / "phase_table.txt");
    std::vector<OracleCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        OracleCase entry;
        // Only the part before the separator is split at white space; the calls after it contain
        // spaces themselves and are kept whole.
        std::istringstream fields(line.substr(0, line.find(" : ")));
        std::string bubbles;
        std::string where;
        fields >> bubbles >> entry.stopKind >> where;
        entry.bubbles = bubbles == "true";
        if (where != "-") {
            const std::size_t dot = where.find('.');
            entry.node = where.substr(0, dot);
            entry.index = where[dot + 1] - '0';
            entry.capture = where.substr(dot + 3) == "capture";
        }
        entry.calls = line.substr(line.find(" : ") + 3);
        cases.push_back(entry);
    }
    return cases;
}

TEST_F(DispatchPhasesTest, PhaseOrderAgreesWithTheDomTable) {
    const std::vector<OracleCase> cases = readOracleTable();
    // Stops the test before the loop if rows are missing; with an empty table the loop would
    // otherwise check nothing and pass.
    ASSERT_EQ(cases.size(), 58u);
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        for (const OracleCase& entry : cases) {
            // Every row gets a new display and four new dispatchers, so no listener of an earlier
            // row can be heard. The host's pointer must be set again each time, as the previous
            // display is gone.
            FakeDisplay display;
            host.displayAccess = &display;
            const char* names[] = {"root", "a", "b", "target"};
            ScriptObject* parent = nullptr;
            EventDispatcherObject* target = nullptr;
            for (const char* name : names) {
                EventDispatcherObject* object = node(display, parent, &sandboxA);
                const bool isTarget = std::string(name) == "target";
                for (const bool capture : {true, false}) {
                    // The target gets bubble-side listeners only, so a row involves 14 listeners:
                    // four each on root, a and b, and two on target.
                    if (capture && isTarget) continue;
                    for (const int index : {0, 1}) {
                        // The capture and the bubble listener of a node share a label; the phase
                        // that the recorder appends tells them apart, as in "a.0@1" and "a.0@3".
                        const std::string label = std::string(name) + "." + std::to_string(index);
                        // True for at most one listener of the chain. The others get an empty stop
                        // name, on which the recorder only logs.
                        const bool stops = entry.node == name && entry.index == index && entry.capture == capture;
                        object->addEventListener(type("ping"), recorder(label.c_str(), stops ? entry.stopKind.c_str() : ""),
                                                 capture, 0, false);
                    }
                }
                // Each node becomes the parent of the next, and after the last round target points
                // at the innermost one.
                parent = object;
                target = object;
            }
            target->dispatchEventFunction(*event("ping", entry.bubbles));
            // Reading the log also empties it, so the next row starts from nothing.
            EXPECT_EQ(logText(), entry.calls) << "bubbles " << entry.bubbles << ", " << entry.stopKind << " at "
                                              << entry.node << "." << entry.index << (entry.capture ? " capture" : "");
        }
    });
}

TEST_F(DispatchPhasesTest, PrioritiesOrderTheListenersOfOneObject) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* root = node(display, nullptr, &sandboxA);
        EventDispatcherObject* target = node(display, root, &sandboxA);
        // On both objects the lower priority is registered first, so registration order alone
        // could not give the expected result.
        root->addEventListener(type("ping"), recorder("root.low"), true, -1, false);
        root->addEventListener(type("ping"), recorder("root.high"), true, 3, false);
        target->addEventListener(type("ping"), recorder("target.zero"), false, 0, false);
        target->addEventListener(type("ping"), recorder("target.high"), false, 7, false);
        root->addEventListener(type("ping"), recorder("root.bubble"), false, 0, false);
        target->dispatchEventFunction(*event("ping", true));
        // The numbers after @ are the event phases: 1 capture, 2 at target, 3 bubble. Priority
        // orders only listeners of one object in one phase: target.high with 7 still comes after
        // root.low with -1.
        EXPECT_EQ(logText(), "root.high@1 root.low@1 target.high@2 target.zero@2 root.bubble@3");
    });
}

// Telemetry hears one span around the listener calls of each object that has listeners for the phase.
TEST_F(DispatchPhasesTest, EachObjectsListenerCallsAreOneTelemetrySpan) {
    FakeDisplay display;
    SpanRecorder telemetry;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        host.spans = &telemetry;
        EventDispatcherObject* root = node(display, nullptr, &sandboxA);
        // Has no listeners, so the event passes it without opening a span.
        EventDispatcherObject* middle = node(display, root, &sandboxA);
        EventDispatcherObject* target = node(display, middle, &sandboxA);
        root->addEventListener(type("ping"), recorder("root"), true, 0, false);
        target->addEventListener(type("ping"), recorder("first"), false, 0, false);
        target->addEventListener(type("ping"), recorder("second"), false, 0, false);
        target->dispatchEventFunction(*event("ping", true));
        EXPECT_EQ(logText(), "root@1 first@2 second@2");
        // The first pair belongs to root's capture listener, the second encloses both target
        // listeners. Though the event bubbles, root adds no third pair, because its one listener
        // is for capture.
        EXPECT_EQ(telemetry.spans, (std::vector<std::string>{"+.ls.event", "-.ls.event", "+.ls.event", "-.ls.event"}));
    });
}

TEST_F(DispatchPhasesTest, SecurityCutsTheChainAndFiltersStageListeners) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        // Off stage: the chain ends below an ancestor of another sandbox.
        EventDispatcherObject* foreign = node(display, nullptr, &sandboxB);
        EventDispatcherObject* middle = node(display, foreign, &sandboxA);
        EventDispatcherObject* target = node(display, middle, &sandboxA);
        // All three listeners are registered while the caller is sandboxA, so it is the context of
        // the foreign node, not that of its listener, that keeps it out of the chain.
        for (EventDispatcherObject* object : {foreign, middle, target}) {
            object->addEventListener(type("ping"), recorder(object == foreign ? "foreign" : object == middle ? "middle" : "target"),
                                     false, 0, false);
        }
        target->dispatchEventFunction(*event("ping", true));
        EXPECT_EQ(logText(), "target@2 middle@3");

        // On stage: the stage's listeners of code that may not access the target do not hear it.
        EventDispatcherObject* stage = node(display, nullptr, &sandboxA, FakeDisplay::Kind::kStage);
        EventDispatcherObject* child = node(display, stage, &sandboxA);
        // The host reports callerContext as the sandbox of the registering code. Switching it
        // around each addEventListener call gives the two stage listeners different owners; it
        // must be back on sandboxA before stage.own is added.
        host.callerContext = &sandboxB;
        stage->addEventListener(type("ping"), recorder("stage.foreign"), true, 0, false);
        host.callerContext = &sandboxA;
        stage->addEventListener(type("ping"), recorder("stage.own"), true, 0, false);
        child->dispatchEventFunction(*event("ping", false));
        EXPECT_EQ(logText(), "stage.own@1");
        // The access tests of a dispatch tell a debugger nothing; a reporting test does.
        EXPECT_EQ(securityHost.reports, std::vector<int32_t>{});
        // This is the control for the empty list above: it shows that the test host does write
        // down a report when one is made.
        EXPECT_FALSE(SecurityContext::canAccess(sandboxA, &sandboxB, true));
        EXPECT_EQ(securityHost.reports.size(), 1u);
    });
}

// A dispatcher answers the sandbox of the code that made it, taken when it was made: that code's
// context can go while the dispatcher lives.
TEST_F(DispatchPhasesTest, ADispatcherKeepsTheSandboxOfTheCodeThatMadeIt) {
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        // Made under sandboxA, the caller that runModel sets before the body runs.
        EventDispatcherObject* made = newDispatcher();
        host.callerContext = &sandboxB;
        // The older dispatcher must not follow the switch of callerContext, while one made after
        // it answers sandboxB.
        EXPECT_EQ(made->getCreatorSecurityContext(), &sandboxA);
        EXPECT_EQ(newDispatcher()->getCreatorSecurityContext(), &sandboxB);
    });
}

TEST_F(DispatchPhasesTest, AnEventOnTheStageReachesItsCaptureListenersFirst) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* stage = node(display, nullptr, &sandboxA, FakeDisplay::Kind::kStage);
        stage->addEventListener(type("resize"), recorder("capture"), true, 0, false);
        stage->addEventListener(type("resize"), recorder("target"), false, 0, false);
        // The stage is the target and has no ancestors, yet its capture listener runs, and in
        // phase 1 rather than 2.
        stage->dispatchEventFunction(*event("resize", false));
        EXPECT_EQ(logText(), "capture@1 target@2");
    });
}

TEST_F(DispatchPhasesTest, KeyboardEventsVisitTheApplicationFirstAndLast) {
    FakeDisplay display;
    runModel("", [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        // The application is never added to the display; the dispatch can reach it only through
        // the host.
        EventDispatcherObject* application = newDispatcher();
        host.application = application;
        application->addEventListener(type("keyDown"), recorder("app.capture"), true, 0, false);
        application->addEventListener(type("keyDown"), recorder("app"), false, 0, false);
        EventDispatcherObject* root = node(display, nullptr, &sandboxA);
        EventDispatcherObject* target = node(display, root, &sandboxA);
        root->addEventListener(type("keyDown"), recorder("root"), false, 0, false);
        target->dispatchEventFunction(*event("keyDown", true, lumio::ApiClass::KeyboardEvent));
        EXPECT_EQ(logText(), "app.capture@1 root@3 app@3");
        target->dispatchEventFunction(*event("keyDown", false, lumio::ApiClass::KeyboardEvent));
        // Without bubbling the application's ordinary listener still runs, but it sees phase 2
        // instead of 3, and root is left out.
        EXPECT_EQ(logText(), "app.capture@1 app@2");
        // Other events, and keyboard events of a chain that ends at a boundary, pass the application by.
        target->dispatchEventFunction(*event("keyDown", true));
        EXPECT_EQ(logText(), "root@3");
        // The boundary takes away only the application's two calls; root itself still hears the
        // event.
        display.node(root).boundary = true;
        target->dispatchEventFunction(*event("keyDown", true, lumio::ApiClass::KeyboardEvent));
        EXPECT_EQ(logText(), "root@3");
    });
}

TEST_F(DispatchPhasesTest, RecursionPastTheDepthLimitRaisesOneError) {
    FakeDisplay display;
    // This source lands in the same package as the helpers, so it can push to their log, and call
    // can find redispatcher by name.
    runModel(R"(
public function redispatcher(target:EventDispatcher):Function {
  return function(event:Event):void {
    log.push("depth");
    for (var i:int = 0; i < 2; ++i) {
      try {
        target.dispatchEvent(new Event("deep"));
      } catch (error:Error) {
        log.push(error.errorID);
      }
    }
  };
}
)",
             [&](EngineCore&, RecordingHost& host, ScriptObject&) {
                 host.displayAccess = &display;
                 // With a limit of 2, the outer dispatch and one nested dispatch run, and a third
                 // level is refused. Every listener call tries two nested dispatches, which lets
                 // the log show how the refusals differ.
                 host.depth = 2;
                 EventDispatcherObject* target = node(display, nullptr, &sandboxA);
                 // The closure gets the target itself as its argument, so each nested dispatch
                 // calls this same listener again.
                 target->addEventListener(type("deep"), vexcore::atomObject(call("redispatcher", {target->toAtom()})),
                                          false, 0, false);
                 target->dispatchEventFunction(*event("deep", false));
                 // The second level's first dispatch overflows; its second is silent while the error's
                 // episode lasts; each completed dispatch ends the episode.
                 EXPECT_EQ(logText(), "depth depth 2094 depth 2094");
                 // An identical second log shows that neither the depth count nor the error state
                 // is left over from the first dispatch.
                 target->dispatchEventFunction(*event("deep", false));
                 EXPECT_EQ(logText(), "depth depth 2094 depth 2094");
             });
}

}  // namespace
}  // namespace lumio::testing
