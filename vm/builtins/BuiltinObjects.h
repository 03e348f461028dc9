#pragma once

#include "vm/runtime/BuiltinObjectFactory.h"

namespace vexcore {

// The builtin object factory over the builtin classes: arrays through ArrayClass, bound methods
// through MethodClosureClass. Stateless; one instance serves every toplevel.
class BuiltinObjects final : public BuiltinObjectFactory {
public:
    [[nodiscard]] static BuiltinObjects& instance();

    [[nodiscard]] ScriptObject* newArray(ClassClosure* arrayClass, const Atom* values, uint32_t count) override;
    [[nodiscard]] ScriptObject* newMethodClosure(ClassClosure* closureClass, MethodEnv* env, Atom receiver) override;
};

}  // namespace vexcore
