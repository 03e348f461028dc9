/*
 * Builds script events from native code in two ways. constructEvent takes the class from an API
 * class table, packs the arguments as atoms and runs the script constructor. constructPlainEvent
 * fills a plain Event natively and falls back to constructEvent when the type is null or a call
 * observer is set.
 */
#include "api/events/EventConstruction.h"

#include <cassert>

#include "player/core/EngineHost.h"
#include "api/events/EventObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

using vexcore::Atom;

ApiClassTable& apiClassesFor(const vexcore::ScriptObject& owner) {
    // Every toplevel of an engine host's core is a runtime toplevel.
    return EngineHost::of(*owner.core()).apiClassesOf(static_cast<const vexcore::Toplevel*>(&owner.toplevel()));
}

vexcore::EventObject* constructEvent(const vexcore::ScriptObject& owner, ApiClass eventClass,
                                     std::initializer_list<Atom> arguments) {
    return constructEvent(apiClassesFor(owner), eventClass, arguments);
}

vexcore::EventObject* constructEvent(const ApiClassTable& classes, ApiClass eventClass,
                                     std::initializer_list<Atom> arguments) {
    vexcore::ClassClosure* classObject = classes.get(eventClass);
    // argv[0] receives the new instance; the call reads argv[0 .. argc] only, so the rest stays unset
    // (zero-filling all of it was a measurable part of every event's creation).
    Atom argv[24];
    // Slot 0 is taken by the instance, so at most 23 arguments fit.
    assert(arguments.size() < std::size(argv) && "no event constructor takes that many arguments");
    argv[0] = vexcore::kNullObjectAtom;
    int32_t argc = 0;
    // Incrementing first skips slot 0 and leaves argc as the argument count: three arguments fill
    // argv[1] to argv[3] and argc ends at 3.
    for (const Atom argument : arguments) argv[++argc] = argument;
    return static_cast<vexcore::EventObject*>(vexcore::atomObject(classObject->construct(argc, argv)));
}

vexcore::EventObject* constructPlainEvent(const vexcore::ScriptObject& owner, vexcore::String* type, bool bubbles,
                                         bool cancelable) {
    vexcore::VmCore& core = *owner.core();
    if (type == nullptr || core.callObserver() != nullptr) {
        return constructEvent(owner, ApiClass::Event, {stringArgument(type), booleanArgument(bubbles), booleanArgument(cancelable)});
    }
    vexcore::ClassClosure* classObject = apiClassesFor(owner).get(ApiClass::Event);
    // The creation procedure is called directly with its class object, so the event holds none of
    // its three values until initialise runs.
    auto* event = static_cast<vexcore::EventObject*>(classObject->instanceTable()->createInstance()(classObject));
    // invokeListeners hands the event's type to the listener walk without interning it, so the
    // interned string is stored here.
    event->initialise(core.internString(type), bubbles, cancelable);
    return event;
}

bool isInstanceOf(vexcore::VmCore& core, ApiClass apiClass, Atom value) {
    // This uses the core's own apiClasses() table, not one chosen by an object's toplevel as in
    // apiClassesFor. A class missing from it gives false.
    vexcore::ClassClosure* classObject = EngineHost::of(core).apiClasses().get(apiClass);
    return classObject != nullptr && classObject->isInstance(value);
}

Atom stringArgument(const vexcore::String* value) {
    return value != nullptr ? vexcore::stringAtom(value) : vexcore::kNullStringAtom;
}

}  // namespace lumio
