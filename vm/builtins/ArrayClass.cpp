#include "vm/builtins/ArrayClass.h"

#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/ArrayObjectRestricted.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Capacity requests are hints (the lengths of sparse arrays can be anything up to 2^32 - 1); beyond
// this the dense list grows as elements arrive instead.
constexpr uint32_t kMaxReservedCapacity = uint32_t{1} << 16;

}  // namespace

ArrayClass::ArrayClass(DispatchTable* classTable) : ClassClosure(classTable, &createArrayInstance) {
    // Array.prototype is itself an (empty) array.
    DispatchTable* instances = instanceTable();
    auto* prototype = new (gc(), instances->traits())
        ArrayObject(instances, classToplevel().objectPrototype(), uint32_t{0});
    setPrototypePtr(prototype);
}

ArrayClass& ArrayClass::of(Toplevel& toplevel) {
    return *static_cast<ArrayClass*>(toplevel.builtinClass(BuiltinClassId::Array));
}

ArrayClass* ArrayClass::create(DispatchTable* classTable) {
    return new (classTable->gc(), classTable->traits()) ArrayClass(classTable);
}

ArrayObject* ArrayClass::newArray(uint32_t capacity) {
    DispatchTable* instances = instanceTable();
    const uint32_t reserved = capacity < kMaxReservedCapacity ? capacity : kMaxReservedCapacity;
    return new (gc(), instances->traits()) ArrayObject(instances, prototypePtr(), reserved);
}

ArrayObject* ArrayClass::newArrayFromValues(uint32_t count, const Atom* values) {
    DispatchTable* instances = instanceTable();
    return new (gc(), instances->traits()) ArrayObject(instances, prototypePtr(), values, count);
}

ScriptObject* ArrayClass::createArrayInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    Traits* traits = instances->traits();
    ScriptObject* prototype = classObject->prototypePtr();
    // Array itself and dynamic subclasses.
    if (traits->isDynamic()) return new (classObject->gc(), traits) ArrayObject(instances, prototype, uint32_t{0});
    // Sealed subclasses: no element storage, or the restricted array of older content.
    const CompatibilityFlags* flags = classObject->core()->currentCompatibilityFlags();
    if (flags != nullptr && flags->hasFlags2(CompatibilityFlags::kArraySubclassBehaviour)) {
        return new (classObject->gc(), traits) ArrayObject(instances, prototype, ArrayObject::NoStorage{});
    }
    return new (classObject->gc(), traits) ArrayObjectRestricted(instances, prototype);
}

Atom ArrayClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

ArrayObject* ArrayClass::toArrayObject(Atom o) { return isObjectAtom(o) ? atomObject(o)->asArray() : nullptr; }

}  // namespace vexcore
