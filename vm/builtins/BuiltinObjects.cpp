#include "vm/builtins/BuiltinObjects.h"

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/builtins/MethodClosureClass.h"

namespace vexcore {

BuiltinObjects& BuiltinObjects::instance() {
    static BuiltinObjects factory;
    return factory;
}

// The toplevel caches as its Array class only what Array_createClass made, and the builtin
// MethodClosure class object is always a MethodClosureClass, so both casts hold.

ScriptObject* BuiltinObjects::newArray(ClassClosure* arrayClass, const Atom* values, uint32_t count) {
    return static_cast<ArrayClass*>(arrayClass)->newArrayFromValues(count, values);
}

ScriptObject* BuiltinObjects::newMethodClosure(ClassClosure* closureClass, MethodEnv* env, Atom receiver) {
    return static_cast<MethodClosureClass*>(closureClass)->create(env, receiver);
}

}  // namespace vexcore
