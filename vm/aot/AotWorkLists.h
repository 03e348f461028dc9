#pragma once

// Work lists of compiled code: a vector that a site of a method makes by `new Vector.<T>()` and that
// the translator proved never leaves the call (tools/lsaotc/translator/WorkLists.h) is made once and
// reused. Every normal exit of the method gives the vector its register holds back to the method's
// environment, emptied; the site's next run takes it instead of making a vector. A call re-entered
// while the outer call holds the vector finds none kept and makes its own; a call that throws gives
// nothing back (its vector is garbage as a fresh one would be).
//
// What a site takes is what a fresh vector is: empty (emptied on the way back), not fixed (only its
// `fixed` property sets that, which no work list's use is) and of the site's class (a kept vector of
// another class is left). The proof covers what the method and its callees do with the vector; a
// vector that something else still holds on its way back is not kept: a heap reference (an observer
// that stored it), a taken identity (a weak key), or a call observer watching (a debugger sees
// vectors made as the code says).

#include "vm/aot/AotOps.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore::aot::typed {

// The empty vector of the noted class vectorClass (an object specialisation) for work-list site
// index: the one kept for it, else a new one.
[[nodiscard]] inline Atom takeWorkList(MethodState& st, uint32_t index, Atom vectorClass) {
    auto* vectors = static_cast<ObjectVectorClass*>(atomObject(vectorClass));
    auto* kept = static_cast<ObjectVectorObject*>(st.env->keptWorkList(index));
    if (kept != nullptr && kept->madeBy(vectors) && st.core->callObserver() == nullptr) [[likely]] {
        st.env->takeKeptWorkList(index);
        return kept->toAtom();
    }
    return vectors->newEmptyVector()->toAtom();
}

// On a normal exit: keeps the vector of work-list site index (value, the site's register: an object
// vector, or null or undefined on a path that made none) for the site's next run, emptied, unless
// something else holds it or a vector waits already.
inline void giveBackWorkList(MethodState& st, uint32_t index, Atom value) {
    if (!isObjectAtom(value)) return;
    auto* vector = static_cast<ObjectVectorObject*>(atomObject(value));
    if (!vector->hasNoCountedReference() || vector->identitySerialIfTaken() != 0 || st.env->keptWorkList(index) != nullptr ||
        st.core->callObserver() != nullptr) {
        return;
    }
    vector->clear();
    st.env->keepWorkList(index, vector);
}

}  // namespace vexcore::aot::typed
