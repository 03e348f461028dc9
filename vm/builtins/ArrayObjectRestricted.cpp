#include "vm/builtins/ArrayObjectRestricted.h"

#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// The instance's traits are sealed, so the base object's operations give exactly the restricted
// answers: reads along the delegates only, writes that throw, deletes and tests that answer false.

ArrayObjectRestricted::ArrayObjectRestricted(DispatchTable* vtable, ScriptObject* prototype)
    : ArrayObject(vtable, prototype, uint32_t{0}) {}

void ArrayObjectRestricted::setArrayLength(uint32_t /*length*/) {}

ArrayObject* ArrayObjectRestricted::trySplice(ArrayClass& arrays, uint32_t start, uint32_t insertCount,
                                              uint32_t deleteCount, ArrayObject* source, uint32_t sourceOffset) {
    if (deleteCount != 0) {
        toplevel().referenceErrorClass().throwError(ErrorId::PropertyNotFound, core()->uintToString(start), typeName());
    }
    return ArrayObject::trySplice(arrays, start, insertCount, deleteCount, source, sourceOffset);
}

Atom ArrayObjectRestricted::getAtomProperty(Atom name) { return ScriptObject::getAtomProperty(name); }

void ArrayObjectRestricted::setAtomProperty(Atom name, Atom value) { ScriptObject::setAtomProperty(name, value); }

bool ArrayObjectRestricted::deleteAtomProperty(Atom name) { return ScriptObject::deleteAtomProperty(name); }

bool ArrayObjectRestricted::hasAtomProperty(Atom name) { return ScriptObject::hasAtomProperty(name); }

bool ArrayObjectRestricted::getAtomPropertyIsEnumerable(Atom name) {
    return ScriptObject::getAtomPropertyIsEnumerable(name);
}

void ArrayObjectRestricted::setAtomPropertyIsEnumerable(Atom name, bool enumerable) {
    ScriptObject::setAtomPropertyIsEnumerable(name, enumerable);
}

Atom ArrayObjectRestricted::getUintProperty(uint32_t index) {
    String* text = core()->findInternedUint(index);
    if (text == nullptr) return kUndefinedAtom;
    return ScriptObject::getAtomProperty(stringAtom(text));
}

void ArrayObjectRestricted::setUintProperty(uint32_t index, Atom value) { ScriptObject::setUintProperty(index, value); }

bool ArrayObjectRestricted::delUintProperty(uint32_t index) { return ScriptObject::delUintProperty(index); }

bool ArrayObjectRestricted::hasUintProperty(uint32_t index) { return ScriptObject::hasUintProperty(index); }

}  // namespace vexcore
