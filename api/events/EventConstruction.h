#pragma once

#include <cstdint>
#include <initializer_list>

#include "player/core/ApiClassTable.h"
#include "vm/core/Atom.h"

namespace vexcore {
class EventObject;
class ScriptObject;
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

// A new event of an API event class, built by its script constructor from positional arguments (type,
// bubbles, cancelable, then the class's own values in its constructor's order). It is of the API
// classes of the toplevel of owner, the object it is made for (the dispatcher whose listeners hear it),
// whatever code runs meanwhile: a sandbox's objects hear events of its own classes. Script exceptions
// of the constructor propagate.
[[nodiscard]] vexcore::EventObject* constructEvent(const vexcore::ScriptObject& owner, ApiClass eventClass,
                                                   std::initializer_list<vexcore::Atom> arguments);
// The same, of the API classes given (when no object stands for the event's listeners).
[[nodiscard]] vexcore::EventObject* constructEvent(const ApiClassTable& classes, ApiClass eventClass,
                                                   std::initializer_list<vexcore::Atom> arguments);

// A new lumio.events::Event with its three values, of the classes of owner's toplevel as above. Its
// script constructor only stores them in the native object (after Object's empty constructor), so
// while no observer records calls the instance is made and filled here without running it; an
// observer sees the constructor run as for any class. A null type goes the constructor's way, which
// throws.
[[nodiscard]] vexcore::EventObject* constructPlainEvent(const vexcore::ScriptObject& owner, vexcore::String* type,
                                                        bool bubbles, bool cancelable);

// The API classes of the toplevel of owner, the object native code makes values for.
[[nodiscard]] ApiClassTable& apiClassesFor(const vexcore::ScriptObject& owner);

// Whether value is an instance of an API class.
[[nodiscard]] bool isInstanceOf(vexcore::VmCore& core, ApiClass apiClass, vexcore::Atom value);

// A reference to a callable that answers an R: what a creation call runs only once it knows that
// someone listens (no copy, no allocation; the callable outlives the call it is passed to).
template <typename R>
class Deferred {
public:
    template <typename Make>
    Deferred(Make& make)  // NOLINT: converts any callable on purpose
        : callable_(&make), call_([](void* callable) -> R { return (*static_cast<Make*>(callable))(); }) {}
    R operator()() const { return call_(callable_); }

private:
    void* callable_;
    R (*call_)(void* callable);
};

// Makes the event of a creation call; builds the unhandled line of an error or status event (null:
// nothing to report).
using EventFactory = Deferred<vexcore::EventObject*>;
using LineFactory = Deferred<vexcore::String*>;

// The atoms of constructor arguments.
[[nodiscard]] inline vexcore::Atom booleanArgument(bool value) { return value ? vexcore::kTrueAtom : vexcore::kFalseAtom; }
[[nodiscard]] vexcore::Atom stringArgument(const vexcore::String* value);

}  // namespace lumio
