/*
 * Creates the ObjectEncoding class object, finds it again through a toplevel's builtin classes,
 * and shows the references it holds to the collector.
 */
#include "vm/bytearray/ObjectEncodingClass.h"

#include "vm/core/DispatchTable.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ObjectEncodingClass::ObjectEncodingClass(DispatchTable* classTable)
    : ClassClosure(classTable, &ClassClosure::createNotInstantiable), aliases_(classTable->gc()) {
    createPlainPrototype();
}

ObjectEncodingClass& ObjectEncodingClass::of(Toplevel& toplevel) {
    return *static_cast<ObjectEncodingClass*>(toplevel.builtinClass(BuiltinClassId::ObjectEncoding));
}

bool ObjectEncodingClass::trace(pelgc::GC* gc, std::size_t cursor) {
    // The two members are traced once, at cursor 0; the base class gets every cursor and its
    // result is returned.
    if (cursor == 0) {
        dynamicPropertyWriter_.trace(gc);
        aliases_.gcTrace(gc);
    }
    return ClassClosure::trace(gc, cursor);
}

}  // namespace vexcore
