#pragma once

#include <cstdint>

#include "vm/builtins/ArrayObject.h"

namespace vexcore {

// The instance of a sealed Array subclass made for older content: its elements are never reached by
// name. Reads look only along the prototype chain (ReferenceError #1069 when nothing answers), writes
// throw ReferenceError #1056, deletes and tests answer false and length writes do nothing. The native
// methods (push, pop ...) still work on its dense part, as on any array.
class ArrayObjectRestricted final : public ArrayObject {
public:
    ArrayObjectRestricted(DispatchTable* vtable, ScriptObject* prototype);

    void setArrayLength(uint32_t length) override;
    // The dense splice when it deletes nothing; ReferenceError #1069 naming start otherwise.
    ArrayObject* trySplice(ArrayClass& arrays, uint32_t start, uint32_t insertCount, uint32_t deleteCount,
                           ArrayObject* source, uint32_t sourceOffset) override;

    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    bool deleteAtomProperty(Atom name) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;
    [[nodiscard]] bool getAtomPropertyIsEnumerable(Atom name) override;
    void setAtomPropertyIsEnumerable(Atom name, bool enumerable) override;
    // Undefined at once for an index whose text was never interned (no such property can exist).
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool delUintProperty(uint32_t index) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;
};

}  // namespace vexcore
