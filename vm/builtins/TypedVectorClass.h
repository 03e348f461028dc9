#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

class Traits;
class VectorBaseObject;

// The class object of one vector type (Vector.<int>, Vector.<uint>, Vector.<Number>, Vector.<*> and
// every object specialisation Vector.<C>): the element type, `new Vector.<T>(length, fixed)`, the
// conversion call Vector.<T>(value) and the makers engine code uses to hand vectors to scripts.
class TypedVectorClass : public ClassClosure {
public:
    explicit TypedVectorClass(DispatchTable* classTable);

    // The instance type of the element class (Object's for Vector.<*>).
    [[nodiscard]] Traits* elementType() const { return elementType_; }
    void setElementType(Traits* type);

    // A new vector of length cleared elements.
    [[nodiscard]] virtual VectorBaseObject* newVector(uint32_t length = 0, bool fixed = false) = 0;
    // A new vector of the count first elements of source, each converted to the element type.
    [[nodiscard]] VectorBaseObject* newVectorFromObject(ScriptObject* source, uint32_t count);

    // (length = 0, fixed = false): both converted before the argument count is checked.
    Atom construct(int32_t argc, Atom* argv) override;
    // Vector.<T>(value): the value when it already has this type, null for null and undefined, else
    // a new vector of its elements.
    Atom call(int32_t argc, Atom* argv) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Instances come only from construct and newVector: TypeError #1107.
    static ScriptObject* refuseGenericInstance(ClassClosure* classObject);

private:
    pelgc::GCMember<Traits> elementType_;
};

// The class object of the vectors of one instance kind.
template <typename VectorType>
class TypedVectorClassOf final : public TypedVectorClass {
public:
    using TypedVectorClass::TypedVectorClass;
    [[nodiscard]] VectorBaseObject* newVector(uint32_t length = 0, bool fixed = false) override;
    [[nodiscard]] VectorType* newTypedVector(uint32_t length = 0, bool fixed = false);
    // A new empty vector that may grow: through the recipe the class keeps from its first vector on
    // (the allocator straight from the class object), unless an object observer watches.
    [[nodiscard]] VectorType* newEmptyVector();

private:
    // The first vector, and every one made while an object observer watches: the general allocation
    // (which reports to the observer); the first one leaves the recipe and the table's element place.
    [[gnu::noinline]] VectorType* newVectorWithoutRecipe();
};

class IntVectorObject;
class UIntVectorObject;
class DoubleVectorObject;
class ObjectVectorObject;
using IntVectorClass = TypedVectorClassOf<IntVectorObject>;
using UIntVectorClass = TypedVectorClassOf<UIntVectorObject>;
using DoubleVectorClass = TypedVectorClassOf<DoubleVectorObject>;
using ObjectVectorClass = TypedVectorClassOf<ObjectVectorObject>;

extern template class TypedVectorClassOf<IntVectorObject>;
extern template class TypedVectorClassOf<UIntVectorObject>;
extern template class TypedVectorClassOf<DoubleVectorObject>;
extern template class TypedVectorClassOf<ObjectVectorObject>;

}  // namespace vexcore
