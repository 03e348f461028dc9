#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

// A script value as a list stores it: the VM's Atom word.
using AtomWord = Atom;

// The collected block a value refers to (objects, strings, namespaces and boxed doubles), or null
// for immediates and the null values.
[[nodiscard]] inline void* atomHeapPointer(Atom atom) {
    const bool carriesPointer = isCountedAtom(atom) || (isDoubleAtom(atom) && atom >= 8);
    return carriesPointer ? atomPointer(atom) : nullptr;
}

}  // namespace vexcore
