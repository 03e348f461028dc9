// The input members of the typed creation calls: mouse, touch and gesture events reach only
// interactive objects, carry their values in the constructors' order, withhold a related object the
// target may not see, and split a gesture record into one event per phase. No independent tool
// produces these events; the cases are the event model's rules written out as tables.
#include <string>
#include <vector>

#include "platform/gc/FixedMalloc.h"
#include "api/events/InputRecords.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

using vexcore::EventDispatcherObject;
using vexcore::ScriptObject;

// Each describe function turns one event into one log line, and the tests compare those lines
// whole, so a changed wording or field order here must be made in the case tables too. The script
// declares neither log nor kept and relies on the fixture for both. newInteractive pushes what it
// makes onto kept, which keeps the objects reachable while the tests hold bare pointers, and makes
// kept[0] the first object of a run. describeGesture cuts the class name out of the event's string
// form: the part before the first space, without its leading bracket.
constexpr const char* kInputEventScript = R"(
import lumio.display.*;
public function newInteractive():InteractiveObject {
  var object:InteractiveObject = new InteractiveObject();
  kept.push(object);
  return object;
}
public function describeMouse(e:MouseEvent):void {
  log.push(e.type + " " + e.localX + "," + e.localY + " down=" + e.buttonDown + " count=" + e.clickCount +
           " movement=" + e.movementX + "," + e.movementY + " related=" + (e.relatedObject != null) +
           " inaccessible=" + e.isRelatedObjectInaccessible + " bubbles=" + e.bubbles);
}
public function describeTouch(e:TouchEvent):void {
  log.push(e.type + " id=" + e.touchPointID + " primary=" + e.isPrimaryTouchPoint + " " + e.localX + "," +
           e.localY + " intent=" + e.touchIntent + " canceled=" + e.isTouchPointCanceled + " time=" + e.timestamp +
           " tool0=" + e.isToolButtonDown(0));
}
public function describeKey(e:KeyboardEvent):void {
  log.push(e.type + " char=" + e.charCode + " key=" + e.keyCode + " location=" + e.keyLocation + " shift=" + e.shiftKey);
}
public function describeFocus(e:FocusEvent):void {
  log.push(e.type + " related=" + (e.relatedObject != null) + " inaccessible=" + e.isRelatedObjectInaccessible +
           " key=" + e.keyCode + " direction=" + e.direction);
}
public function chooseClient(e:IMEEvent):void { log.push(e.type + " " + e.text.length); e.imeClient = kept[0]; }
public function describeGesture(e:GestureEvent):void {
  var name:String = String(e).split(" ")[0].substr(1);
  log.push(name + ":" + e.phase);
}
)";

class InputEventsTest : public EventModelFixture {
protected:
    // An InteractiveObject on a fake display list, in a sandbox.
    EventDispatcherObject* interactive(FakeDisplay& display, SecurityContext* context) {
        // The cast is unchecked; it holds because newInteractive is declared to return an
        // InteractiveObject, whose dispatch methods the tests call.
        auto* object = static_cast<EventDispatcherObject*>(vexcore::atomObject(call("newInteractive", {})));
        // The context given here is the sandbox that decides later whether this object may be
        // shown as another one's related object.
        display.add(object, FakeDisplay::Kind::kDisplayObject, nullptr, context);
        return object;
    }
    // Looks up one of the script's describe or choose functions by name, as the function object
    // that addEventListener takes. type() serves here as the interned property name, not as an
    // event type.
    ScriptObject* listener(const char* name) {
        return vexcore::atomObject(toplevel_->getPublicProperty(global_->toAtom(), type(name)));
    }
};

TEST_F(InputEventsTest, MouseEventsCarryTheirValuesAndWithholdAnInaccessibleRelatedObject) {
    FakeDisplay display;
    runModel(kInputEventScript, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        // The display is declared outside the run, so the host's pointer to it stays good for
        // every dispatch inside.
        host.displayAccess = &display;
        EventDispatcherObject* target = interactive(display, &sandboxA);
        EventDispatcherObject* sameSandbox = interactive(display, &sandboxA);
        EventDispatcherObject* otherSandbox = interactive(display, &sandboxB);
        target->addEventListener(type("mouseMove"), listener("describeMouse"), false, 0, false);
        struct Case {
            ScriptObject* related;
            bool movement;
            const char* expected;
        };
        // The flag tells a withheld object from an absent one. With no related object both answers
        // are false; with one from sandbox B, while the target is in A, the script sees null but
        // inaccessible=true.
        const Case cases[] = {
            {nullptr, false, "mouseMove 1.5,-2 down=true count=2 movement=0,0 related=false inaccessible=false bubbles=true"},
            {sameSandbox, true, "mouseMove 1.5,-2 down=true count=2 movement=30,40 related=true inaccessible=false bubbles=true"},
            {otherSandbox, false, "mouseMove 1.5,-2 down=true count=2 movement=0,0 related=false inaccessible=true bubbles=true"},
        };
        for (const Case& c : cases) {
            MouseEventValues values;
            values.localX = 1.5;
            values.localY = -2;
            // The raw values are 30 and 40 in every case, yet the script reads them as movementX
            // and movementY just when movement is set; otherwise it reads 0,0.
            values.rawX = 30;
            values.rawY = 40;
            values.clickCount = 2;
            values.buttonDown = true;
            values.movement = c.movement;
            bool handled = false;
            // The calls pile up in the host, so they are cleared for the check below to count this
            // dispatch alone: one answerUpdateAfterEvent for each event. The log needs no such
            // step, since logText empties it on reading.
            host.calls.clear();
            // The result is false although the listener ran, so it does not say whether the event
            // was heard; handled does.
            EXPECT_FALSE(target->dispatchMouseEvent(type("mouseMove"), true, false, c.related, values, &handled));
            EXPECT_TRUE(handled);
            EXPECT_EQ(logText(), c.expected);
            EXPECT_EQ(host.calls, std::vector<std::string>{"answerUpdateAfterEvent"});
        }
        // A dispatcher that is no interactive object takes no input event.
        EventDispatcherObject* plain = newDispatcher();
        // The listener is registered just as on the target, so the empty log below comes from the
        // refused event and not from a missing listener.
        plain->addEventListener(type("mouseMove"), listener("describeMouse"), false, 0, false);
        bool handled = false;
        EXPECT_FALSE(plain->dispatchMouseEvent(type("mouseMove"), true, false, nullptr, MouseEventValues{}, &handled));
        EXPECT_FALSE(handled);
        EXPECT_EQ(logText(), "");
    });
}

TEST_F(InputEventsTest, TouchEventsTakeTheRecordsSamplesAndIntent) {
    FakeDisplay display;
    runModel(kInputEventScript, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* target = interactive(display, &sandboxA);
        target->addEventListener(type("touchBegin"), listener("describeTouch"), false, 0, false);
        struct Case {
            uint8_t intent;
            const char* expected;
        };
        // Pen goes before eraser when both bits are set. The canceled bit is separate from the
        // tool: it sets isTouchPointCanceled and leaves the intent as eraser. With no bit set the
        // intent reads unknown.
        const Case cases[] = {
            {kIntentPen | kIntentEraser, "touchBegin id=7 primary=true 2,3 intent=pen canceled=false time=250 tool0=true"},
            {kIntentEraser | kIntentCanceled,
             "touchBegin id=7 primary=true 2,3 intent=eraser canceled=true time=250 tool0=true"},
            {0, "touchBegin id=7 primary=true 2,3 intent=unknown canceled=false time=250 tool0=true"},
        };
        for (const Case& c : cases) {
            TouchRecord record;
            record.touchPointID = 7;
            record.isPrimaryTouchPoint = 1;
            record.timestamp = 250;
            record.intent = c.intent;
            record.toolButtonDown = 1;
            // Each case needs a fresh buffer, because the dispatch takes it out of the record. It
            // comes from FixedMalloc rather than from this frame, as it has to outlive the record.
            record.samples = static_cast<float*>(pelgc::FixedMalloc::instance()->alloc(3 * sizeof(float)));
            record.sampleCount = 3;
            EXPECT_FALSE(target->dispatchTouchEvent(type("touchBegin"), true, false, record, LocalPoint{2, 3}, nullptr));
            EXPECT_EQ(logText(), c.expected);
            // The event owns the samples now.
            EXPECT_EQ(record.samples, nullptr);
            // The count is reset together with the pointer, so the record never describes memory
            // it has given up.
            EXPECT_EQ(record.sampleCount, 0u);
        }
    });
}

TEST_F(InputEventsTest, AGestureRecordGivesOneEventPerPhaseOfItsClass) {
    FakeDisplay display;
    runModel(kInputEventScript, [&](EngineCore&, RecordingHost&, ScriptObject&) {
        EventDispatcherObject* target = interactive(display, &sandboxA);
        for (const char* name : {"gestureZoom", "gesturePressAndTap", "gestureTwoFingerTap"}) {
            target->addEventListener(type(name), listener("describeGesture"), false, 0, false);
        }
        struct Case {
            const char* type;
            uint8_t phase;
            uint8_t transform;
            const char* expected;
        };
        // The phase is a set of bits, and events follow in the order begin, update, end. The all
        // bit counts only when it stands alone: all with update gives just update. No bit at all
        // still gives one event, with a null phase. The transform flag turns a zoom into a
        // TransformGestureEvent, but gesturePressAndTap keeps its own class even with the flag
        // set.
        const Case cases[] = {
            {"gestureZoom", kGestureBegin | kGestureEnd, 1, "TransformGestureEvent:begin TransformGestureEvent:end"},
            {"gestureZoom", kGestureBegin | kGestureUpdate | kGestureEnd | kGestureAll, 1,
             "TransformGestureEvent:begin TransformGestureEvent:update TransformGestureEvent:end"},
            {"gestureZoom", kGestureAll | kGestureUpdate, 0, "GestureEvent:update"},
            {"gestureTwoFingerTap", kGestureAll, 0, "GestureEvent:all"},
            {"gestureTwoFingerTap", 0, 0, "GestureEvent:null"},
            {"gesturePressAndTap", kGestureBegin, 1, "PressAndTapGestureEvent:begin"},
        };
        for (const Case& c : cases) {
            GestureRecord record;
            record.type = type(c.type);
            record.phase = c.phase;
            record.isTransform = c.transform;
            bool handled = false;
            EXPECT_FALSE(target->dispatchGestureEvent(record.type, true, false, record, LocalPoint{}, &handled));
            // This holds for the case without a phase as well, since its single event is heard
            // too.
            EXPECT_TRUE(handled);
            EXPECT_EQ(logText(), c.expected);
        }
    });
}

TEST_F(InputEventsTest, KeyAndFocusEvents) {
    FakeDisplay display;
    runModel(kInputEventScript, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* target = interactive(display, &sandboxA);
        EventDispatcherObject* otherSandbox = interactive(display, &sandboxB);
        target->addEventListener(type("keyDown"), listener("describeKey"), false, 0, false);
        target->addEventListener(type("focusIn"), listener("describeFocus"), false, 0, false);
        bool handled = false;
        // The three numbers arrive as charCode, keyCode and keyLocation, in that order.
        EXPECT_FALSE(target->dispatchKeyboardEvent(type("keyDown"), true, true, 97, 65, 1, &handled));
        EXPECT_TRUE(handled);
        // A null direction reads as "none" in the script, and the null related object of the next
        // call is not reported as inaccessible.
        EXPECT_FALSE(target->dispatchFocusEvent(type("focusIn"), false, false, otherSandbox, 9, nullptr));
        EXPECT_FALSE(target->dispatchFocusEvent(type("focusIn"), false, false, nullptr, 0, type("top")));
        // This call takes no related object, yet the event says that there is one out of reach,
        // which a null passed to dispatchFocusEvent does not.
        EXPECT_FALSE(target->dispatchInaccessibleFocusEvent(type("focusIn"), false, false, nullptr));
        // The log is read once after all four dispatches, so the text checks their order too.
        EXPECT_EQ(logText(),
                  "keyDown char=97 key=65 location=1 shift=false "
                  "focusIn related=false inaccessible=true key=9 direction=none "
                  "focusIn related=false inaccessible=false key=0 direction=top "
                  "focusIn related=false inaccessible=true key=0 direction=none");
    });
}

// Records what the view hears of a composition start.
class RecordingImeView final : public ImeCompositionView {
public:
    void setCompositionStarting(bool starting) override { calls.push_back(starting ? "starting" : "started"); }
    // Keeps the bare pointer for an identity check; the object itself lives on through the
    // script's kept array.
    void setImeClient(ScriptObject* chosen) override {
        client = chosen;
        calls.push_back("client");
    }
    std::vector<std::string> calls;
    ScriptObject* client = nullptr;
};

TEST_F(InputEventsTest, ACompositionStartRunsOncePerPlayerAndHandsTheClientToTheView) {
    FakeDisplay display;
    runModel(kInputEventScript, [&](EngineCore&, RecordingHost& host, ScriptObject&) {
        host.displayAccess = &display;
        EventDispatcherObject* target = interactive(display, &sandboxA);
        target->addEventListener(type("imeStartComposition"), listener("chooseClient"), false, 0, false);
        // Without a view nothing happens.
        EXPECT_FALSE(target->dispatchImeStartComposition());
        EXPECT_EQ(logText(), "");
        RecordingImeView view;
        host.imeView = &view;
        EXPECT_FALSE(target->dispatchImeStartComposition());
        EXPECT_EQ(logText(), "imeStartComposition 0");
        // The client comes last: the view is told that the start is over before it learns which
        // object was chosen.
        EXPECT_EQ(view.calls, (std::vector<std::string>{"starting", "started", "client"}));
        // chooseClient picks kept[0], and the target is the first object this run made.
        EXPECT_EQ(view.client, target);
        // The dispatch lowers its own running mark again, or the next start would be refused.
        EXPECT_FALSE(host.imeStartRunning);
        // While this player's start runs, another is refused.
        host.imeStartRunning = true;
        view.calls.clear();
        // A refused start answers false just like a completed one, so the proof is in the view,
        // which hears not even "starting".
        EXPECT_FALSE(target->dispatchImeStartComposition());
        EXPECT_TRUE(view.calls.empty());
        host.imeStartRunning = false;
    });
}

}  // namespace
}  // namespace lumio::testing
