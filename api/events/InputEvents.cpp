// The typed creation calls of user input: mouse, touch, gesture and drag events on interactive display
// objects, each created only when someone on its way listens.
#include "player/core/ApiClassTable.h"
#include "api/events/DispatchChain.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "api/events/EventTypes.h"
#include "api/events/InputRecords.h"
#include "api/events/MouseEventObject.h"
#include "api/events/MutualAccess.h"
#include "api/events/TouchEventObject.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The modifier keys of an input event: this platform reports every key as up.
constexpr bool kModifierDown = false;

String* inputEventLatin1(VmCore& core, const char* text) { return core.internConstantStringLatin1(text); }

// The phases a gesture record's bits give, in dispatch order: begin, update, end; all only when
// none of those is set; one event without a phase (null) when no bit is set.
int32_t gesturePhaseNames(uint8_t bits, const char* (&names)[3]) {
    // Begin and end bits together give a count of 2 and the names begin, end, null. No bits give a
    // count of 1 with a null first name. The count is therefore 1 to 3: it fits the array, and a
    // gesture record yields at least one event to make.
    int32_t count = 0;
    if ((bits & lumio::kGestureBegin) != 0) names[count++] = "begin";
    if ((bits & lumio::kGestureUpdate) != 0) names[count++] = "update";
    if ((bits & lumio::kGestureEnd) != 0) names[count++] = "end";
    if (count == 0) names[count++] = (bits & lumio::kGestureAll) != 0 ? "all" : nullptr;
    return count;
}

}  // namespace

using lumio::ApiClass;
using lumio::booleanArgument;
using lumio::DispatchChain;

// Decides whether the event may show its related object to this dispatcher's listeners. A null
// answer has two meanings, told apart by withheld: false when there was no related object, true
// when there was one that the security contexts keep apart.
ScriptObject* EventDispatcherObject::accessibleRelatedObject(ScriptObject* relatedObject, bool& withheld) {
    withheld = false;
    if (relatedObject == nullptr) return nullptr;
    lumio::SecurityContext* mine = securityContextOfTarget(dispatchTarget());
    lumio::SecurityContext* theirs = securityContextOfTarget(relatedObject);
    // Equal contexts, two null ones included, pass without asking mutuallyAccessible.
    if (mine == theirs || lumio::mutuallyAccessible(mine, theirs)) {
        return relatedObject;
    }
    withheld = true;
    return nullptr;
}

// Runs under a catch of its own because the property access can run script. An exception here is
// dropped and the event is still dispatched; without the catch it would reach the handler in
// dispatchInputEvents and the event would be lost.
void EventDispatcherObject::setEventProperty(EventObject& event, const char* name, bool value) {
    VmCore& core = *this->core();
    (void)catchScriptException(
        core,
        [&] {
            String* property = inputEventLatin1(core, name);
            // A property that reads as undefined is left alone, so the flag is written only on an
            // event that already has a value for it.
            if (isUndefinedAtom(scriptToplevel().getPublicProperty(event.toAtom(), property))) return;
            scriptToplevel().setPublicProperty(event.toAtom(), property, booleanArgument(value));
        },
        [](ScriptException*) {});
}

// Shared path of the input events: the callers pass a factory, and it is called only after the
// checks for listeners and target class pass, so an unheard event costs no construction. The
// result tells whether the default was prevented, while handled tells whether an event ran at all.
bool EventDispatcherObject::dispatchInputEvents(String* type, bool* handled, lumio::EventFactory make,
                                                int32_t eventCount) {
    // 1. Events must be able to run and someone on the chain must listen; 2. only interactive objects
    // and native text inputs (StageText) take input events.
    if (!canDispatchEvents()) return false;
    // The chain is collected once and serves each event of the call, so a gesture with three
    // phases does not gather it three times.
    DispatchChain chain(gc());
    if (!collectDispatchChain(type, false, chain)) return false;
    if (!lumio::isInstanceOf(*core(), ApiClass::InteractiveObject, toAtom()) &&
        !lumio::isInstanceOf(*core(), ApiClass::StageText, toAtom())) {
        // The early returns leave handled untouched, and it is only ever set to true below, so the
        // caller must give it its starting value.
        return false;
    }
    // 3. Construct and run each event; a constructor's exception goes to the reporter.
    bool prevented = false;
    // Kept apart from prevented, since an event can run without being prevented. It also stays
    // true when a later event's constructor throws: if begin ran and end failed, the input still
    // counts as handled.
    bool ran = false;
    (void)catchScriptException(
        *core(),
        [&] {
            for (int32_t i = 0; i < eventCount; ++i) {
                EventObject* event = make();
                if (event == nullptr) return;
                // Each event overwrites the answer, so the last one dispatched decides: begin
                // prevented and end not prevented returns false.
                prevented = dispatchPrepared(event, chain);
                ran = true;
            }
        },
        [&](ScriptException* exception) { reportUncaught(exception); });
    // 4. A dispatched input event answers the update-after-event request.
    if (ran) {
        if (handled != nullptr) *handled = true;
        if (host_ != nullptr) host_->answerUpdateAfterEvent();
    }
    return prevented;
}

// The factory captures the arguments by reference, which holds because dispatchInputEvents calls
// it before this method returns. The access check on the related object is inside it and so is
// skipped when no one listens.
bool EventDispatcherObject::dispatchMouseEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject,
                                               const lumio::MouseEventValues& values, bool* handled) {
    auto make = [&]() -> EventObject* {
        VmCore& core = *this->core();
        bool withheld = false;
        ScriptObject* related = accessibleRelatedObject(relatedObject, withheld);
        // The values are matched by position with the constructor's parameters, so their order
        // must not change. The modifier entries are spread around buttonDown, delta and clickCount
        // rather than grouped.
        EventObject* event = lumio::constructEvent(
            *this, ApiClass::MouseEvent,
            {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), core.doubleToAtom(values.localX),
             core.doubleToAtom(values.localY), related != nullptr ? related->toAtom() : kNullObjectAtom,
             booleanArgument(kModifierDown), booleanArgument(kModifierDown), booleanArgument(kModifierDown),
             booleanArgument(values.buttonDown), core.intToAtom(values.delta), booleanArgument(kModifierDown),
             booleanArgument(kModifierDown), core.intToAtom(values.clickCount)});
        // Movement is not among the constructor's arguments and is written to the native fields
        // afterwards. With movement false the raw values are ignored: rawX 12 still gives
        // movementX 0.
        if (auto* mouse = dynamic_cast<MouseEventObject*>(event); mouse != nullptr) {
            mouse->movementX = values.movement ? values.rawX : 0;
            mouse->movementY = values.movement ? values.rawY : 0;
        }
        // The constructor got null for the related object, which looks the same as having none;
        // this flag lets a listener tell the two apart.
        if (withheld) setEventProperty(*event, "isRelatedObjectInaccessible", true);
        return event;
    };
    return dispatchInputEvents(type, handled, make, 1);
}

// Takes the record by non-const reference because a successful construction takes the sample
// buffer out of it.
bool EventDispatcherObject::dispatchTouchEvent(String* type, bool bubbles, bool cancelable, lumio::TouchRecord& record,
                                               const lumio::LocalPoint& local, ScriptObject* relatedObject,
                                               bool* handled) {
    auto make = [&]() -> EventObject* {
        VmCore& core = *this->core();
        bool withheld = false;
        ScriptObject* related = accessibleRelatedObject(relatedObject, withheld);
        // The pen bit is tested first, so a record with both the pen and eraser bits reports pen;
        // with neither, unknown.
        const char* intent = (record.intent & lumio::kIntentPen) != 0      ? "pen"
                             : (record.intent & lumio::kIntentEraser) != 0 ? "eraser"
                                                                            : "unknown";
        EventObject* event = lumio::constructEvent(
            *this, ApiClass::TouchEvent,
            {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
             core.intToAtom(static_cast<int32_t>(record.touchPointID)), booleanArgument(record.isPrimaryTouchPoint != 0),
             core.doubleToAtom(local.x), core.doubleToAtom(local.y), core.doubleToAtom(record.sizeX),
             core.doubleToAtom(record.sizeY), core.doubleToAtom(record.pressure),
             related != nullptr ? related->toAtom() : kNullObjectAtom, booleanArgument(kModifierDown),
             booleanArgument(kModifierDown), booleanArgument(kModifierDown), booleanArgument(kModifierDown),
             booleanArgument(kModifierDown), core.doubleToAtom(static_cast<double>(record.timestamp)),
             stringAtom(inputEventLatin1(core, intent)), kNullObjectAtom,
             booleanArgument((record.intent & lumio::kIntentCanceled) != 0)});
        if (auto* touch = dynamic_cast<TouchEventObject*>(event); touch != nullptr) {
            // The samples move to the event, which owns them from now on.
            if (record.samples != nullptr) touch->adoptSamples(record.samples, record.sampleCount);
            // The record must forget the buffer once the event owns it, or the samples would have
            // two owners. If construction throws, this point is not reached and the record still
            // holds its samples.
            record.samples = nullptr;
            record.sampleCount = 0;
            touch->setToolButtons(record.toolButtonDown);
        }
        if (withheld) setEventProperty(*event, "isRelatedObjectInaccessible", true);
        return event;
    };
    return dispatchInputEvents(type, handled, make, 1);
}

// Drag events bubble like the mouse events they extend; none can be cancelled.
bool EventDispatcherObject::dispatchNativeDragEvent(String* type, const lumio::LocalPoint& local,
                                                    ScriptObject* clipboard, ScriptObject* allowedActions,
                                                    String* dropAction, bool* handled) {
    // No related object is passed for a drag, so the access check of mouse and touch events has no
    // place here. A missing clipboard, action set or drop action reaches the constructor as null.
    auto make = [&]() -> EventObject* {
        VmCore& core = *this->core();
        const auto objectArgument = [](ScriptObject* object) {
            return object != nullptr ? object->toAtom() : kNullObjectAtom;
        };
        const Atom up = booleanArgument(kModifierDown);
        return lumio::constructEvent(
            *this, ApiClass::NativeDragEvent,
            {stringAtom(type), booleanArgument(true), booleanArgument(false), core.doubleToAtom(local.x),
             core.doubleToAtom(local.y), kNullObjectAtom, objectArgument(clipboard), objectArgument(allowedActions),
             dropAction != nullptr ? stringAtom(dropAction) : kNullObjectAtom, up, up, up, up});
    };
    return dispatchInputEvents(type, handled, make, 1);
}

bool EventDispatcherObject::dispatchGestureEvent(String* type, bool bubbles, bool cancelable,
                                                 const lumio::GestureRecord& record, const lumio::LocalPoint& local,
                                                 bool* handled) {
    // The names and their count are fixed before the factory exists, because dispatchInputEvents
    // needs the number of events up front.
    const char* phases[3] = {};
    const int32_t phaseCount = gesturePhaseNames(record.phase, phases);
    int32_t next = 0;
    auto make = [&]() -> EventObject* {
        VmCore& core = *this->core();
        // Each call takes the next phase name. dispatchInputEvents calls the factory at most
        // phaseCount times, so next stays within the names that were filled in.
        const char* phaseName = phases[next++];
        const Atom phase = phaseName != nullptr ? stringAtom(inputEventLatin1(core, phaseName)) : kNullObjectAtom;
        const Atom up = booleanArgument(kModifierDown);
        // Tested before isTransform, so the type text wins even for a record marked as a
        // transform. Here the record's offsets directly follow the local point; the transform
        // event below has scale and rotation in between.
        if (type != nullptr && type->equalsLatin1(lumio::eventTypeText(lumio::EventType::GesturePressAndTap))) {
            return lumio::constructEvent(*this, ApiClass::PressAndTapGestureEvent,
                                         {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), phase,
                                          core.doubleToAtom(local.x), core.doubleToAtom(local.y),
                                          core.doubleToAtom(record.offsetX), core.doubleToAtom(record.offsetY), up, up,
                                          up, up, up});
        }
        if (record.isTransform != 0) {
            return lumio::constructEvent(
                *this, ApiClass::TransformGestureEvent,
                {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), phase, core.doubleToAtom(local.x),
                 core.doubleToAtom(local.y), core.doubleToAtom(record.scaleX), core.doubleToAtom(record.scaleY),
                 core.doubleToAtom(record.rotation), core.doubleToAtom(record.offsetX), core.doubleToAtom(record.offsetY),
                 up, up, up, up, up, core.doubleToAtom(record.velocity)});
        }
        // The plain gesture carries only the phase and the local point; the record's scale,
        // rotation, offsets and velocity are not passed on.
        return lumio::constructEvent(*this, ApiClass::GestureEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), phase,
                                      core.doubleToAtom(local.x), core.doubleToAtom(local.y), up, up, up, up, up});
    };
    // A record with the update and end bits dispatches two events in that order, and the returned
    // answer is that of the end event when both run.
    return dispatchInputEvents(type, handled, make, phaseCount);
}

}  // namespace vexcore
