#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

class Namespace;

// The class object of JSON: it cannot be instantiated (ArgumentError #2012 before any constructor
// runs) and has no prototype; its static slot holds the builtin namespace under which toJSON methods
// are looked up first.
class JSONClass final : public ClassClosure {
public:
    explicit JSONClass(DispatchTable* classTable);

    // The namespace the class initialiser stored in its static slot; null before it ran.
    [[nodiscard]] Namespace* builtinNamespace();
};

}  // namespace vexcore
