#pragma once

#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The class objects of ObjectInput, ObjectOutput and DynamicPropertyOutput: script code cannot
// construct them (ArgumentError 2012); the serialisers make their instances natively. Their
// prototypes are plain Objects.
class SerializerStreamClasses {
public:
    [[nodiscard]] static ClassClosure* create(DispatchTable* classTable);
    // A new instance of the builtin class id, made without running a constructor.
    template <typename Object>
    [[nodiscard]] static Object* newInstance(Toplevel& toplevel, BuiltinClassId id);
};

template <typename Object>
Object* SerializerStreamClasses::newInstance(Toplevel& toplevel, BuiltinClassId id) {
    ClassClosure* cls = toplevel.builtinClass(id);
    DispatchTable* instances = cls->instanceTable();
    return new (cls->gc(), instances->traits()) Object(instances, cls->prototypePtr());
}

ClassClosure* ObjectInput_createClass(DispatchTable* classTable);
ClassClosure* ObjectOutput_createClass(DispatchTable* classTable);
ClassClosure* DynamicPropertyOutput_createClass(DispatchTable* classTable);

}  // namespace vexcore
