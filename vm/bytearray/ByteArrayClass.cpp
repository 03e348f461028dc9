#include "vm/bytearray/ByteArrayClass.h"

#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/DispatchTable.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ByteArrayClass::ByteArrayClass(DispatchTable* classTable) : ClassClosure(classTable, &createByteArrayInstance) {
    createPlainPrototype();
}

ByteArrayClass& ByteArrayClass::of(Toplevel& toplevel) {
    return *static_cast<ByteArrayClass*>(toplevel.builtinClass(BuiltinClassId::ByteArray));
}

ByteArrayObject* ByteArrayClass::newByteArray(Toplevel& toplevel) {
    return static_cast<ByteArrayObject*>(of(toplevel).constructEmpty());
}

ScriptObject* ByteArrayClass::createByteArrayInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    DispatchTable* instances = classObject->instanceTable();
    auto* object = new (classObject->gc(), instances->traits())
        ByteArrayObject(instances, classObject->prototypePtr(), toplevel);
    // A subclass's instances take the encoding of ByteArray's own class object.
    object->array().setObjectEncoding(of(toplevel).defaultObjectEncoding());
    // A class bound to embedded binary data starts with those bytes.
    toplevel.initEmbeddedByteArray(*object);
    return object;
}

}  // namespace vexcore
