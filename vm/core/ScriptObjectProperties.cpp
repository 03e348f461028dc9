// The property half of the object protocol: reads, writes, deletes and tests by Atom name, by
// multiname and by index, enumeration, conversion to primitives, and the calls a plain object
// refuses.
#include "vm/core/AtomTable.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Multiname.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// ---- Lookup along the delegate chain ---------------------------------------------------------------

bool ScriptObject::lookupInChain(ScriptObject* start, Atom key, Atom* out) {
    for (ScriptObject* object = start; object != nullptr; object = object->delegate()) {
        if (object->traits()->dynamicTableOffset() != 0 && object->getOwnDynamicProperty(key, out)) return true;
    }
    return false;
}

Atom ScriptObject::getFromDelegateChain(ScriptObject* start, Atom key, Atom name, ScriptObject* reportedOn) {
    Atom value = kUndefinedAtom;
    if (!lookupInChain(start, key, &value)) reportedOn->throwPropertyNotFound(name);
    return value;
}

// ---- By Atom name ----------------------------------------------------------------------------------

Atom ScriptObject::getAtomProperty(Atom name) {
    const Atom key = keyForName(core(), name);
    // A sealed object has no own dynamic properties: only its delegates may answer.
    if (!isDynamic()) return getFromDelegateChain(delegate(), key, name, this);
    return getDynamicKeyProperty(key);
}

void ScriptObject::setAtomProperty(Atom name, Atom value) {
    if (!isDynamic()) throwCannotCreate(name);
    getTable()->put(keyForName(core(), name), value, &toplevel().errorClass());
}

void ScriptObject::setAtomProperties(const Atom* pairs, int32_t count) {
    if (count <= 0) return;
    if (!isDynamic()) throwCannotCreate(pairs[0]);
    if (hasHeapTable() || existingTable() != nullptr || count > AtomTable::kMaxPlacedEntries) {
        for (int32_t i = 0; i < count; ++i) ScriptObject::setAtomProperty(pairs[2 * i], pairs[2 * i + 1]);
        return;
    }
    Atom keys[AtomTable::kMaxPlacedEntries];
    Atom values[AtomTable::kMaxPlacedEntries];
    for (int32_t i = 0; i < count; ++i) {
        keys[i] = keyForName(core(), pairs[2 * i]);
        values[i] = pairs[2 * i + 1];
    }
    auto* table = static_cast<AtomTable*>(fieldAddress(tableOffset()));
    table->initWithEntries(gc(), kInitialTableCapacity, AtomTable::kEnumerabilityInKeys, keys, values, count,
                           &toplevel().errorClass());
}

bool ScriptObject::deleteAtomProperty(Atom name) {
    if (!isDynamic()) return false;
    if (AtomTable* table = existingTable()) table->remove(keyForName(core(), name));
    return true;
}

bool ScriptObject::hasAtomProperty(Atom name) {
    if (!isDynamic() || isNullOrUndefinedAtom(name)) return false;
    AtomTable* table = existingTable();
    return table != nullptr && table->contains(keyForName(core(), name));
}

bool ScriptObject::getAtomPropertyIsEnumerable(Atom name) {
    if (!isDynamic()) return false;
    AtomTable* table = existingTable();
    return table != nullptr && table->getEnumerable(keyForName(core(), name));
}

void ScriptObject::setAtomPropertyIsEnumerable(Atom name, bool enumerable) {
    if (!isDynamic()) throwCannotCreate(name);
    if (AtomTable* table = existingTable()) table->setEnumerable(keyForName(core(), name), enumerable);
}

// ---- By multiname ----------------------------------------------------------------------------------

Atom ScriptObject::getMultinameProperty(const Multiname* name) {
    if (isPlainPublicName(name)) return getAtomProperty(stringAtom(name->name()));
    const ErrorId id = name->hasNamespaceSet() ? ErrorId::PropertyNotFoundNoDefault : ErrorId::PropertyNotFound;
    toplevel().referenceErrorClass().throwError(id, multinameText(name), typeName());
}

void ScriptObject::setMultinameProperty(const Multiname* name, Atom value) {
    if (isDynamic() && isPlainPublicName(name)) {
        setAtomProperty(stringAtom(name->name()), value);
        return;
    }
    toplevel().referenceErrorClass().throwError(ErrorId::CannotCreateProperty, multinameText(name), typeName());
}

bool ScriptObject::deleteMultinameProperty(const Multiname* name) {
    return isDynamic() && isPlainPublicName(name) && deleteAtomProperty(stringAtom(name->name()));
}

bool ScriptObject::hasMultinameProperty(const Multiname* name) {
    return isDynamic() && isPlainPublicName(name) && hasAtomProperty(stringAtom(name->name()));
}

Atom ScriptObject::callProperty(const Multiname* name, int32_t argc, Atom* argv) {
    const Atom method = getMultinameProperty(name);
    if (!isObjectAtom(method)) {
        toplevel().typeErrorClass().throwError(ErrorId::CallOfNonFunction, multinameText(name));
    }
    argv[0] = toAtom();
    return atomObject(method)->call(argc, argv);
}

Atom ScriptObject::getDescendants(const Multiname* /*name*/) {
    toplevel().typeErrorClass().throwError(ErrorId::DescendantsUnsupported, typeName());
}

// ---- By index --------------------------------------------------------------------------------------

Atom ScriptObject::getUintProperty(uint32_t index) {
    if (index >= kIntegerKeyLimit) return getAtomProperty(stringAtom(core()->internUint(index)));
    const Atom key = VmCore::uintToAtom(index);
    if (!isDynamic()) return getFromDelegateChain(delegate(), key, key, this);
    return getDynamicKeyProperty(key);
}

void ScriptObject::setUintProperty(uint32_t index, Atom value) {
    if (index >= kIntegerKeyLimit) {
        setAtomProperty(stringAtom(core()->internUint(index)), value);
        return;
    }
    const Atom key = VmCore::uintToAtom(index);
    if (!isDynamic()) throwCannotCreate(key);
    getTable()->put(key, value, &toplevel().errorClass());
}

bool ScriptObject::delUintProperty(uint32_t index) {
    if (index >= kIntegerKeyLimit) return deleteAtomProperty(stringAtom(core()->internUint(index)));
    if (!isDynamic()) return false;
    if (AtomTable* table = existingTable()) table->remove(VmCore::uintToAtom(index));
    return true;
}

bool ScriptObject::hasUintProperty(uint32_t index) {
    if (index >= kIntegerKeyLimit) return hasAtomProperty(stringAtom(core()->internUint(index)));
    if (!isDynamic()) return false;
    AtomTable* table = existingTable();
    return table != nullptr && table->contains(VmCore::uintToAtom(index));
}

// ---- Enumeration -----------------------------------------------------------------------------------

Atom ScriptObject::nextName(int32_t index) {
    AtomTable* table = isDynamic() ? existingTable() : nullptr;
    return table != nullptr ? table->keyAt(index) : kNullStringAtom;
}

Atom ScriptObject::nextValue(int32_t index) {
    AtomTable* table = isDynamic() ? existingTable() : nullptr;
    return table != nullptr ? table->valueAt(index) : kUndefinedAtom;
}

int32_t ScriptObject::nextNameIndex(int32_t index) {
    AtomTable* table = isDynamic() ? existingTable() : nullptr;
    return table != nullptr ? table->nextIndex(index) : 0;
}

// ---- Conversion to primitives ----------------------------------------------------------------------

Atom ScriptObject::defaultValue() {
    VmCore* vm = core();
    // A result with the object tag (null included) is no primitive: try the next method.
    for (CoreString method : {CoreString::kValueOf, CoreString::kToString}) {
        const Atom result = toplevel().callPublicMethod(toAtom(), vm->constant(method));
        if (atomTag(result) != kObjectTag) return result;
    }
    toplevel().typeErrorClass().throwError(ErrorId::ConvertToPrimitive, typeName());
}

String* ScriptObject::toString() {
    VmCore* vm = core();
    for (CoreString method : {CoreString::kToString, CoreString::kValueOf}) {
        const Atom result = toplevel().callPublicMethod(toAtom(), vm->constant(method));
        if (atomTag(result) != kObjectTag) return vm->atomToString(result);
    }
    toplevel().typeErrorClass().throwError(ErrorId::ConvertToPrimitive, typeName());
}

// ---- What a plain object refuses -------------------------------------------------------------------

Atom ScriptObject::call(int32_t /*argc*/, Atom* /*argv*/) {
    toplevel().typeErrorClass().throwError(ErrorId::CallOfNonFunction, core()->constant(CoreString::kValue));
}

Atom ScriptObject::construct(int32_t /*argc*/, Atom* /*argv*/) {
    toplevel().typeErrorClass().throwError(ErrorId::ConstructOfNonFunction);
}

Atom ScriptObject::applyTypeArgs(int32_t /*argc*/, Atom* /*argv*/) {
    toplevel().typeErrorClass().throwError(ErrorId::TypeApplyOnNonParameterized);
}

// ---- The length protocol ---------------------------------------------------------------------------

uint32_t ScriptObject::getLength() {
    VmCore* vm = core();
    return vm->toUInt32(toplevel().getPublicProperty(toAtom(), vm->constant(CoreString::kLength)));
}

void ScriptObject::setLength(uint32_t length) {
    toplevel().setPublicProperty(toAtom(), core()->constant(CoreString::kLength), VmCore::uintToAtom(length));
}

}  // namespace vexcore
