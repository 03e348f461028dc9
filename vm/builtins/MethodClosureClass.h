#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class MethodClosure;
class MethodEnv;

// The class object of MethodClosure. It makes the bound methods of the VM (cached per environment
// and receiver, so reading the same method of the same object twice gives the same closure while
// it lives); script code calling or constructing the class gets null and makes nothing.
class MethodClosureClass final : public ClassClosure {
public:
    // The class object over its class table; its prototype is an empty function made by the Function
    // class.
    explicit MethodClosureClass(DispatchTable* classTable);

    // The live cached closure of env and receiver, else a new strong one entered in env's cache.
    [[nodiscard]] MethodClosure* create(MethodEnv* env, Atom receiver);

    // Both answer null.
    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;
};

}  // namespace vexcore
