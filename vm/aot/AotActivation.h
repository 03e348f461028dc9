#pragma once

// What the compiled slot initialiser of an activation object calls (ActivationInitWriter generates
// one per method whose activation needs it): the initial values of activation slots that the zero fill
// of a new object does not give, stored by slot index.

#include <cstdint>

#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"

namespace vexcore::aot {

// A slot without a type (or typed `*`) starts undefined.
inline void initSlotUndefined(vexcore::ScriptObject* activation, uint32_t slot) {
    activation->setSlotAtom(slot, vexcore::kUndefinedAtom);
}

// A Number slot starts NaN.
inline void initSlotNaN(vexcore::ScriptObject* activation, vexcore::MethodEnv* env, uint32_t slot) {
    activation->setSlotAtom(slot, env->core()->nanAtom());
}

// An Object slot starts null.
inline void initSlotNull(vexcore::ScriptObject* activation, uint32_t slot) {
    activation->setSlotAtom(slot, vexcore::kNullObjectAtom);
}

}  // namespace vexcore::aot
