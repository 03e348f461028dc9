#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class Toplevel;

// The class object of Object: it makes Object.prototype and every plain object of the VM, and
// answers `Object(value)` and `new Object(value)` with the value itself when it is neither null nor
// undefined. It registers itself as its toplevel's Object class when it is made.
class ObjectClass final : public ClassClosure {
public:
    // The class object over its class table; Object.prototype is made here (with no prototype link
    // of its own, since the class has no prototype yet at that moment).
    explicit ObjectClass(DispatchTable* classTable);

    // A new plain object: Object's instance table, Object.prototype as delegate.
    [[nodiscard]] ScriptObject* newObject();
    // Run once Function.prototype exists: the main global object and this class object get their
    // prototype links (Object.prototype and Class.prototype).
    void completeSetup();

    // The first argument when there is one that is neither null nor undefined; else a new object.
    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;

private:
    [[nodiscard]] Toplevel& runtime() const;
};

// The native creation of Object's class object.
ClassClosure* Object_createClass(DispatchTable* classTable);

}  // namespace vexcore
