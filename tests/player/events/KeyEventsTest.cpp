// The key and focus events of display objects: their classes and values, the bubbling through the
// display list, the prevented answer, and nothing for dispatchers outside it.
#include "tests/player/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

class KeyEventsTest : public EventModelFixture {};

// Each describe function writes one entry with its fields in a fixed order, and the expected log
// below depends on that order. For a keyboard event these are type, phase, character code, key
// code, key location, bubbles, cancelable and shift.
constexpr const char* kKeyEventHelpers = R"(
public function describeKey(event:KeyboardEvent):void {
  log.push(event.type + " " + event.eventPhase + " " + event.charCode + " " + event.keyCode + " " +
           event.keyLocation + " " + event.bubbles + " " + event.cancelable + " " + event.shiftKey);
}
public function describeFocus(event:FocusEvent):void {
  log.push(event.type + " " + event.eventPhase + " " + (event.relatedObject != null) + " " + event.keyCode +
           " " + event.direction + " " + event.cancelable);
}
public function preventer(event:Event):void { event.preventDefault(); }
)";

TEST_F(KeyEventsTest, KeyEventsBubbleFromDisplayObjectsWithTheirValues) {
    runModel(kKeyEventHelpers, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        FakeDisplay display;
        host.displayAccess = &display;
        EventDispatcherObject* stage = newDispatcher();
        // The stage has no parent and goes in first, since the box names it as its parent.
        display.add(stage, FakeDisplay::Kind::kStage, nullptr, &sandboxA);
        EventDispatcherObject* box = newDispatcher();
        display.add(box, FakeDisplay::Kind::kDisplayObject, stage, &sandboxA);
        auto function = [&](const char* name) {
            return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
        };
        // The key listeners sit on the stage while the events are dispatched on the box, so they
        // are heard in phase 3, bubbling. The focus listeners sit on the box itself and hear phase
        // 2, at the target.
        for (const char* name : {"keyDown", "keyUp"}) {
            stage->addEventListener(type(name), function("describeKey"), false, 0, false);
        }
        for (const char* name : {"focusIn", "keyFocusChange"}) {
            box->addEventListener(type(name), function("describeFocus"), false, 0, false);
        }
        // Only this type is prevented, which is why its dispatch is the one expected to answer
        // true.
        box->addEventListener(type("keyFocusChange"), function("preventer"), false, 0, false);

        // Starts false, so the later true can only have been written by the dispatch.
        bool handled = false;
        EXPECT_FALSE(box->dispatchKeyboardEvent(type("keyDown"), true, true, 97, 65, 3, &handled));
        EXPECT_TRUE(handled);
        EXPECT_FALSE(box->dispatchKeyboardEvent(type("keyUp"), true, false, 9, 9, 0));
        EXPECT_FALSE(box->dispatchFocusEvent(type("focusIn"), true, false, stage, 0));
        // The null related object logs as false, and the 9 appears as the key code.
        EXPECT_TRUE(box->dispatchFocusEvent(type("keyFocusChange"), true, true, nullptr, 9));
        EXPECT_EQ(logText(),
                  "keyDown 3 97 65 3 true true false "
                  "keyUp 3 9 9 0 true false false "
                  "focusIn 2 true 0 none false "
                  "keyFocusChange 2 false 9 none true");

        // A dispatcher outside the display list raises neither.
        EventDispatcherObject* loose = newDispatcher();
        loose->addEventListener(type("keyDown"), function("describeKey"), false, 0, false);
        // The first dispatch left this true, so it is cleared to show that this one does not set
        // it.
        handled = false;
        EXPECT_FALSE(loose->dispatchKeyboardEvent(type("keyDown"), true, true, 97, 65, 0, &handled));
        EXPECT_FALSE(handled);
        EXPECT_EQ(logText(), "");
    });
}

}  // namespace
}  // namespace lumio::testing
