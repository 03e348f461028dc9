// The key and focus events the view raises on display objects: keyDown and keyUp, and the focus
// changes of keyboard navigation and of the keyboard focus itself.
#include "player/core/ApiClassTable.h"
#include "player/events/DisplayAccess.h"
#include "player/events/EventConstruction.h"
#include "player/events/EventDispatcherObject.h"
#include "player/events/EventHost.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Key and focus events come only from display objects (the interactive objects of a stage).
bool isKeyEventDispatcher(EventDispatcherObject& dispatcher) {
    lumio::DisplayAccess* display = dispatcher.host() != nullptr ? dispatcher.host()->display() : nullptr;
    return display != nullptr && display->isDisplayObject(dispatcher.dispatchTarget());
}

}  // namespace

bool EventDispatcherObject::dispatchKeyboardEvent(String* type, bool bubbles, bool cancelable, uint32_t charCode,
                                                  uint32_t keyCode, uint32_t keyLocation, bool* handled) {
    if (!isKeyEventDispatcher(*this)) return false;
    bool made = false;
    auto make = [&] {
        made = true;
        // The modifier flags (ctrl, alt, shift, control, command) are all up on this platform.
        return lumio::constructEvent(
            *core(), lumio::ApiClass::KeyboardEvent,
            {stringAtom(type), lumio::booleanArgument(bubbles), lumio::booleanArgument(cancelable),
             VmCore::uintToAtom(charCode), VmCore::uintToAtom(keyCode), VmCore::uintToAtom(keyLocation)});
    };
    const bool prevented = createAndDispatch(type, make);
    if (handled != nullptr && made) *handled = true;
    return prevented;
}

bool EventDispatcherObject::dispatchFocusEvent(String* type, bool bubbles, bool cancelable, ScriptObject* relatedObject,
                                               uint32_t keyCode, String* direction) {
    if (!isKeyEventDispatcher(*this)) return false;
    auto make = [&] {
        String* directionText = direction != nullptr ? direction : core()->internConstantStringLatin1("none");
        return lumio::constructEvent(
            *core(), lumio::ApiClass::FocusEvent,
            {stringAtom(type), lumio::booleanArgument(bubbles), lumio::booleanArgument(cancelable),
             relatedObject != nullptr ? relatedObject->toAtom() : kNullObjectAtom, kFalseAtom,
             VmCore::uintToAtom(keyCode), stringAtom(directionText)});
    };
    return createAndDispatch(type, make);
}

}  // namespace vexcore
