// The typed creation calls of keys, focus, the soft keyboard and input-method compositions.
#include "player/core/ApiClassTable.h"
#include "api/events/DispatchChain.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "player/vm/ConstantStrings.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The shift key of a focus event: this platform reports every key as up.
constexpr bool kFocusShiftDown = false;

Atom focusDirection(VmCore& core, String* direction) {
    return stringAtom(direction != nullptr ? direction : core.internConstantStringLatin1("none"));
}

}  // namespace

using lumio::ApiClass;
using lumio::booleanArgument;

bool EventDispatcherObject::dispatchKeyboardEvent(String* type, bool bubbles, bool cancelable, uint32_t charCode,
                                                  uint32_t keyCode, uint32_t keyLocation, bool* handled) {
    auto make = [&]() -> EventObject* {
        const Atom up = booleanArgument(false);
        return lumio::constructEvent(*this, ApiClass::KeyboardEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      core()->uintToAtom(charCode), core()->uintToAtom(keyCode),
                                      core()->uintToAtom(keyLocation), up, up, up, up, up});
    };
    return dispatchInputEvents(type, handled, make, 1);
}

bool EventDispatcherObject::dispatchFocusEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject,
                                               uint32_t keyCode, String* direction) {
    if (!lumio::isInstanceOf(*core(), ApiClass::InteractiveObject, toAtom())) return false;
    auto make = [&]() -> EventObject* {
        bool withheld = false;
        ScriptObject* related = accessibleRelatedObject(relatedObject, withheld);
        EventObject* event = lumio::constructEvent(
            *this, ApiClass::FocusEvent,
            {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
             related != nullptr ? related->toAtom() : kNullObjectAtom, booleanArgument(kFocusShiftDown),
             core()->uintToAtom(keyCode), focusDirection(*core(), direction)});
        if (withheld) setEventProperty(*event, "isRelatedObjectInaccessible", true);
        return event;
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchUnrelatedFocusEvent(String* type, bool bubbles, bool cancelable, String* direction,
                                                        bool inaccessible) {
    auto make = [&]() -> EventObject* {
        EventObject* event = lumio::constructEvent(
            *this, ApiClass::FocusEvent,
            {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), kNullObjectAtom,
             booleanArgument(false), core()->uintToAtom(0), focusDirection(*core(), direction)});
        if (inaccessible) setEventProperty(*event, "isRelatedObjectInaccessible", true);
        return event;
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchSoftKeyboardEvent(String* type, bool bubbles, bool cancelable,
                                                      ScriptObject* relatedObject, String* triggerType) {
    auto make = [&]() -> EventObject* {
        return lumio::constructEvent(*this, ApiClass::SoftKeyboardEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      relatedObject != nullptr ? relatedObject->toAtom() : kNullObjectAtom,
                                      lumio::stringArgument(triggerType)});
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchImeStartComposition() {
    // 1. Not while an earlier start runs (its listeners would start another), nor when scripts may not
    // run; 2. the view of this object's display list, or of the player's main one.
    if (host_ == nullptr || host_->imeStartRunning || !canDispatchEvents()) return false;
    lumio::ImeCompositionView* view = host_->imeViewOf(displayList());
    if (view == nullptr) view = host_->imeViewOf(nullptr);
    if (view == nullptr) return false;
    // 3. Someone on the chain must listen.
    String* type =
        core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::ImeStartComposition));
    lumio::DispatchChain chain(gc());
    if (!collectDispatchChain(type, false, chain)) return false;
    // 4. and 5. The event runs with the guard set and the view told; the view then takes the client.
    bool prevented = false;
    (void)catchScriptException(
        *core(),
        [&] {
            EventObject* event = lumio::constructEvent(
                *this, ApiClass::IMEEvent,
                {stringAtom(type), kFalseAtom, kFalseAtom, stringAtom(core()->internConstantStringLatin1("")),
                 kNullObjectAtom});
            host_->imeStartRunning = true;
            view->setCompositionStarting(true);
            dispatchToChain(*event, chain);
            view->setCompositionStarting(false);
            host_->imeStartRunning = false;
            const Atom client =
                scriptToplevel().getPublicProperty(event->toAtom(), core()->internConstantStringLatin1("imeClient"));
            view->setImeClient(isObjectAtom(client) ? atomObject(client) : nullptr);
            prevented = event->isDefaultPrevented();
        },
        [&](ScriptException* exception) {
            host_->imeStartRunning = false;
            view->setCompositionStarting(false);
            reportUncaught(exception);
        });
    return prevented;
}

}  // namespace vexcore
