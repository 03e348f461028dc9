#pragma once

// `new Vector.<T>()` in compiled code where the verifier proved the applied class: the object under
// the applytype is the Vector class (or null) and its argument a class object (or null, for *). The
// vector is made by T's vector class at once, without the generic type application and
// construction (the argument counts and conversions they check cannot fail here).
//
// A site whose Vector and T are both classes that scripts define, read through their definitions,
// keeps T's object specialisation in a definition note of its method environment (under T's name
// with kVectorNoteName added): while the definition generation stays, both names have the
// definitions they had when it was noted, whose class slots never change once made, so the note's
// class is the one the lookups and the type application would give. A later `new` is then the note's
// compare and the construction alone.

#include "vm/aot/AotOps.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/InterpreterOps.h"
#include "vm/format/DefinitionNotes.h"

namespace vexcore::aot::typed {

[[nodiscard]] inline Atom newEmptyVector(MethodState& st, Atom vectorClass, Atom elementClass) {
    if (!isObjectAtom(vectorClass)) [[unlikely]] InterpreterOps::throwNotParameterized(st.env);
    // The verifier proved the argument of a class's own type: a class object (or null).
    auto* element = isNullAtom(elementClass) ? nullptr : static_cast<ClassClosure*>(atomObject(elementClass));
    auto* vectors = static_cast<VectorClass*>(atomObject(vectorClass));
    // The class a loop made its last vector of (of this element class) makes it without a lookup.
    if (ObjectVectorClass* last = vectors->lastObjectSpecialisation(element)) [[likely]] {
        return last->newEmptyVector()->toAtom();
    }
    return vectors->newVectorOf(element, 0)->toAtom();
}

// Whether the note holds the vector class noted for element class name elementName (then in
// vectorClass, never null).
[[nodiscard, gnu::always_inline]] inline bool notedVectorClass(MethodState& st, uint32_t elementName, uint32_t note,
                                                               Atom& vectorClass) {
    ScriptObject* noted = nullptr;
    if (!notedUnder(st, elementName | kVectorNoteName, note, noted)) return false;
    vectorClass = definitionAtom(noted);
    return true;
}
// A new empty vector of the noted class.
[[nodiscard]] inline Atom newNotedVector(Atom vectorClass) {
    return static_cast<ObjectVectorClass*>(atomObject(vectorClass))->newEmptyVector()->toAtom();
}
// After a site made its vector by the lookups: notes the object specialisation of the element class
// for the site when the block's definition cache holds both names' definitions already (a lookup
// that would run a script is left to the site's getlex), their class slots (at the offsets) are made
// and the note is free in this generation. Nothing else.
void noteVectorClass(MethodState& st, uint32_t vectorName, uint32_t vectorOffset, uint32_t elementName,
                     uint32_t elementOffset, uint32_t note);

}  // namespace vexcore::aot::typed
