#pragma once

// `new Vector.<T>()` in compiled code where the verifier proved the applied class: the object under
// the applytype is the Vector class (or null) and its argument a class object (or null, for *). The
// vector is made by T's vector class at once, without the generic type application and
// construction (the argument counts and conversions they check cannot fail here).

#include "vm/aot/AotOps.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/InterpreterOps.h"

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

}  // namespace vexcore::aot::typed
