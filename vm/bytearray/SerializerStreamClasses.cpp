/*
 * Makes the class objects of the three serialiser streams in one common way; they differ only in
 * the class table passed in.
 */
#include "vm/bytearray/SerializerStreamClasses.h"

namespace vexcore {

ClassClosure* SerializerStreamClasses::create(DispatchTable* classTable) {
    auto* cls = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &ClassClosure::createNotInstantiable);
    // SerializerStreamClasses::newInstance gives this prototype to the objects it makes, so it is
    // set before the class is returned.
    cls->createPlainPrototype();
    return cls;
}

ClassClosure* ObjectInput_createClass(DispatchTable* classTable) { return SerializerStreamClasses::create(classTable); }

ClassClosure* ObjectOutput_createClass(DispatchTable* classTable) { return SerializerStreamClasses::create(classTable); }

ClassClosure* DynamicPropertyOutput_createClass(DispatchTable* classTable) {
    return SerializerStreamClasses::create(classTable);
}

}  // namespace vexcore
