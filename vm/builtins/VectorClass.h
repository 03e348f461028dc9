#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCWeakMember.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {


// The generic class Vector: never instantiated itself, it only takes one type argument and answers
// the class object of the vector of that element, making object specialisations on first use.
class VectorClass final : public ClassClosure {
public:
    explicit VectorClass(DispatchTable* classTable);

    // The vector class of an element class (null for *): the four builtin specialisations for *, int,
    // uint and Number, else the Domain's cached or a new object specialisation.
    [[nodiscard]] TypedVectorClass* getTypedVectorClass(ClassClosure* elementClass);
    // A new not fixed vector of length cleared elements of an element class (null for *).
    [[nodiscard]] ScriptObject* newVectorOf(ClassClosure* elementClass, uint32_t length);
    // The object specialisation answered last when elementClass (null for *) is its element class,
    // else null: a loop that makes one Vector.<C> after another finds its class with one compare.
    [[nodiscard]] ObjectVectorClass* lastObjectSpecialisation(const ClassClosure* elementClass) const {
        if (!lastElementClass_.refersTo(elementClass)) return nullptr;
        return static_cast<ObjectVectorClass*>(static_cast<ClassClosure*>(lastSpecialisation_.get()));
    }

    // `new Vector()`: TypeError #1007.
    Atom construct(int32_t argc, Atom* argv) override;
    // Vector.<T>: exactly one argument, null or a class object.
    Atom applyTypeArgs(int32_t argc, Atom* argv) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // The class traits of a specialisation, named after its instance type.
    [[nodiscard]] Traits* classTraitsFor(Traits* instanceType, Traits* objectVectorStatics);
    [[nodiscard]] TypedVectorClass* makeObjectSpecialisation(Traits* elementTraits);

    // The last object specialisation answered and its element class, held weakly (neither is kept
    // alive by being asked for last): a loop that makes one Vector.<C> after another finds its class
    // with a compare instead of the Domain's table.
    pelgc::GCWeakMember<pelgc::GCObject> lastElementClass_;
    pelgc::GCWeakMember<pelgc::GCObject> lastSpecialisation_;
};

}  // namespace vexcore
