/*
 * Creates typed vectors for scripts and for engine code. A construct call converts its arguments
 * and goes through the virtual newVector to newTypedVector; a conversion call returns a matching
 * vector as it is or fills a new one through newVectorFromObject. New vectors come from
 * newEmptyVector, which allocates by a recipe kept on the class and falls back to the general
 * allocation until that recipe exists. The constructor leaves the element type unset, so
 * setElementType has to supply it before it is used.
 */
#include "vm/builtins/TypedVectorClass.h"

#include "platform/gc/GC.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

TypedVectorClass::TypedVectorClass(DispatchTable* classTable) : ClassClosure(classTable, &refuseGenericInstance) {
    createPlainPrototype();
}

void TypedVectorClass::setElementType(Traits* type) { elementType_ = type; }

bool TypedVectorClass::trace(pelgc::GC* gc, std::size_t cursor) {
    // The element type is traced at cursor 0 alone, so tracing continued at a later cursor does
    // not repeat it.
    if (cursor == 0) elementType_.trace(gc);
    return ClassClosure::trace(gc, cursor);
}

ScriptObject* TypedVectorClass::refuseGenericInstance(ClassClosure* classObject) {
    classObject->toplevel().typeErrorClass().throwError(ErrorId::CorruptBlock);
}

VectorBaseObject* TypedVectorClass::newVectorFromObject(ScriptObject* source, uint32_t count) {
    VectorBaseObject* vector = newVector(0, false);
    // The vector is made growable and sized before the loop, so slot j exists when it is written;
    // the result stays unfixed.
    vector->setLength(count);
    for (uint32_t j = 0; j < count; ++j) vector->setUintProperty(j, source->getUintProperty(j));
    return vector;
}

Atom TypedVectorClass::construct(int32_t argc, Atom* argv) {
    VmCore* vm = core();
    // 1. Both arguments are converted before the count is checked.
    const uint32_t length = argc >= 1 ? vm->toUInt32(argv[1]) : 0;
    const bool fixed = argc >= 2 && VmCore::atomToBoolean(argv[2]);
    // 2. At most two arguments.
    if (argc > 2) {
        // With three arguments an int vector reports the name Vector.<int>(), the count 0 and the
        // given count 3.
        auto& top = static_cast<Toplevel&>(toplevel());
        String* name = vm->concatStrings(vm->newStringLatin1("Vector.<"), top.typeName(elementType_));
        name = vm->concatStrings(name, vm->newStringLatin1(">()"));
        top.argumentErrorClass().throwError(ErrorId::WrongArgumentCount, name, vm->intToString(0), vm->intToString(argc));
    }
    return newVector(length, fixed)->toAtom();
}

Atom TypedVectorClass::call(int32_t argc, Atom* argv) {
    if (argc != 1) return ClassClosure::call(argc, argv);
    const Atom value = argv[1];
    if (isInstance(value)) return value;
    if (isNullOrUndefinedAtom(value)) return kNullObjectAtom;
    auto& top = static_cast<Toplevel&>(toplevel());
    if (!isObjectAtom(value)) {
        top.throwTypeError(ErrorId::TypeCoercionFailed, top.describeValue(value), top.typeName(instanceTraits()));
    }
    ScriptObject* source = atomObject(value);
    return newVectorFromObject(source, source->getLength())->toAtom();
}

template <typename VectorType>
VectorType* TypedVectorClassOf<VectorType>::newEmptyVector() {
    pelgc::GC* collector = gc();
    pelgc::GCAlloc* allocator = keptInstanceAllocator();
    if (allocator == nullptr || collector->objectObserver() != nullptr) [[unlikely]] return newVectorWithoutRecipe();
    void* memory = collector->allocFrom(*allocator, pelgc::RCObject::kDefaultFlags);
    // The memory is raw and was sized by sizeof(VectorType) when the recipe was kept, so this
    // exact type must be built in it.
    return ::new (memory) VectorType(keptInstanceTable(), prototypePtr(), this);
}

template <typename VectorType>
VectorType* TypedVectorClassOf<VectorType>::newVectorWithoutRecipe() {
    DispatchTable* instances = instanceTable();
    auto* vector = new (gc(), instances->traits()) VectorType(instances, prototypePtr(), this);
    // The table says where its instances' elements lie (for the interpreter).
    if (instances->placedElements().kind == PlacedElements::Kind::kNone) {
        instances->setPlacedElements(vector->placedElements());
    }
    // A first vector made under an observer leaves the recipe too; later observed calls find it
    // kept and skip this step.
    if (keptInstanceAllocator() == nullptr) keepInstanceRecipe(sizeof(VectorType));
    return vector;
}

template <typename VectorType>
VectorType* TypedVectorClassOf<VectorType>::newTypedVector(uint32_t length, bool fixed) {
    // 1.-3. The instance with its class and its empty storage.
    VectorType* vector = newEmptyVector();
    // 4. The length, elements cleared, before the fixed flag.
    if (length != 0) vector->setLength(length);
    // 5. Fixed.
    if (fixed) vector->setFixed(true);
    return vector;
}

template <typename VectorType>
VectorBaseObject* TypedVectorClassOf<VectorType>::newVector(uint32_t length, bool fixed) {
    return newTypedVector(length, fixed);
}

// The header declares these four instantiations extern, so they must be defined here, where the
// template bodies are visible; another vector kind needs both lines.
template class TypedVectorClassOf<IntVectorObject>;
template class TypedVectorClassOf<UIntVectorObject>;
template class TypedVectorClassOf<DoubleVectorObject>;
template class TypedVectorClassOf<ObjectVectorObject>;

}  // namespace vexcore
