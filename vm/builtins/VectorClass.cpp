#include "vm/builtins/VectorClass.h"

#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

VectorClass::VectorClass(DispatchTable* classTable)
    : ClassClosure(classTable, &createNotInstantiable), lastElementClass_(gc()), lastSpecialisation_(gc()) {
    createPlainPrototype();
}

bool VectorClass::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        lastElementClass_.trace(gc);
        lastSpecialisation_.trace(gc);
    }
    return ClassClosure::trace(gc, cursor);
}

Atom VectorClass::construct(int32_t /*argc*/, Atom* /*argv*/) {
    toplevel().typeErrorClass().throwError(ErrorId::ConstructOfNonFunction);
}

Atom VectorClass::applyTypeArgs(int32_t argc, Atom* argv) {
    auto& top = static_cast<Toplevel&>(toplevel());
    VmCore* vm = core();
    // 1. Exactly one type argument.
    if (argc != 1) {
        top.typeErrorClass().throwError(ErrorId::WrongTypeArgumentCount, top.typeName(instanceTraits()),
                                        vm->intToString(1), vm->intToString(argc));
    }
    // 2. null stands for *; anything else must be a class object.
    ClassClosure* element = nullptr;
    if (!isNullAtom(argv[0])) {
        element = isObjectAtom(argv[0]) ? atomObject(argv[0])->asClassClosure() : nullptr;
        if (element == nullptr || element->instanceTraits() == nullptr) top.throwVerifyError(ErrorId::CorruptBlock);
    }
    // 3. Its vector class.
    return getTypedVectorClass(element)->toAtom();
}

TypedVectorClass* VectorClass::getTypedVectorClass(ClassClosure* elementClass) {
    // 1. The class of the element class answered last (only an object specialisation is kept).
    if (TypedVectorClass* last = lastObjectSpecialisation(elementClass)) return last;
    auto& top = static_cast<Toplevel&>(toplevel());
    // 2. The builtin specialisations (class objects compared: Object is not *).
    BuiltinClassId builtin = BuiltinClassId::VectorObject;
    if (elementClass == top.builtinClass(BuiltinClassId::Int)) {
        builtin = BuiltinClassId::VectorInt;
    } else if (elementClass == top.builtinClass(BuiltinClassId::Uint)) {
        builtin = BuiltinClassId::VectorUint;
    } else if (elementClass == top.builtinClass(BuiltinClassId::Number)) {
        builtin = BuiltinClassId::VectorDouble;
    } else if (elementClass != nullptr) {
        // 3. Any other class: the live entry of its Domain's cache, else a new specialisation.
        Traits* elementTraits = elementClass->instanceTraits();
        if (elementTraits == nullptr) top.throwVerifyError(ErrorId::CorruptBlock);
        auto* domain = dynamic_cast<Domain*>(elementTraits->pool()->domain());
        if (domain == nullptr) domain = top.domainEnv()->domain();
        auto* specialisation = static_cast<TypedVectorClass*>(domain->parameterisedClass(elementClass));
        if (specialisation == nullptr) {
            specialisation = makeObjectSpecialisation(elementTraits);
            domain->setParameterisedClass(elementClass, specialisation);
        }
        lastElementClass_.set(gc(), elementClass);
        lastSpecialisation_.set(gc(), specialisation);
        return specialisation;
    }
    return static_cast<TypedVectorClass*>(top.builtinClass(builtin));
}

TypedVectorClass* VectorClass::makeObjectSpecialisation(Traits* elementTraits) {
    auto& top = static_cast<Toplevel&>(toplevel());
    pelgc::GC* collector = gc();
    auto* objectVectors = static_cast<ObjectVectorClass*>(top.builtinClass(BuiltinClassId::VectorObject));
    // 1. The instance type: the one the element's pool knows by the specialisation's name, else a new one
    //    derived from Vector.<*>'s, made by the same code the verifier uses (so that both agree).
    Traits* instanceType = elementTraits->pool()->specializeVector(instanceTraits(), elementTraits);
    // 2. Its dispatch table, over the tables and scopes of Vector.<*>.
    DispatchTable* templateInstances = objectVectors->instanceTable();
    DispatchTable* baseInstances =
        instanceType->base() == templateInstances->traits() ? templateInstances : templateInstances->base();
    MethodEnvLinker linker(&top);
    DispatchTable* instances =
        DispatchTable::create(collector, &top, instanceType, baseInstances, templateInstances->scope());
    instances->link(templateInstances->scope(), linker);
    // 3. The class table: the statics of Vector.<*>, naming the new instance table.
    DispatchTable* templateClass = objectVectors->vtable();
    DispatchTable* classTable =
        DispatchTable::create(collector, &top, classTraitsFor(instanceType, templateClass->traits()), templateClass,
                              templateClass->scope());
    classTable->setInstanceTable(instances);
    // The class initialiser already ran for Vector.<*>: the specialisation shares its environment and
    // every static's (it has no prototype functions of its own to make).
    classTable->setInit(templateClass->init());
    classTable->link(templateClass->scope(), linker);
    // 4. The class object: element type, Class's prototype as delegate, Vector.<*>'s prototype shared.
    auto* made = new (collector, classTable->traits()) ObjectVectorClass(classTable);
    made->setElementType(elementTraits);
    made->setDelegate(top.classClass()->prototypePtr());
    made->setPrototypePtr(objectVectors->prototypePtr());
    return made;
}

Traits* VectorClass::classTraitsFor(Traits* instanceType, Traits* objectVectorStatics) {
    VmCore* vm = core();
    // The static side is named like the instances with the class mark "$" and has the statics of
    // Vector.<*>.
    String* name = vm->internString(vm->concatStrings(instanceType->name(), vm->newStringLatin1("$")));
    Traits* statics = Traits::createParameterized(objectVectorStatics, name, instanceType->ns(), objectVectorStatics,
                                                  instanceType->typeParameter());
    statics->setInstanceTraits(instanceType);
    return statics;
}

ScriptObject* VectorClass::newVectorOf(ClassClosure* elementClass, uint32_t length) {
    return getTypedVectorClass(elementClass)->newVector(length, false);
}

}  // namespace vexcore
