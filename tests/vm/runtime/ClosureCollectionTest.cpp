// Function closures are collected like any object once unreachable, the first closure of a function
// expression too, although its environment is the one its block files for the method.

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/ScriptObject.h"

namespace vexcore::testing {
namespace {

TEST_F(ToplevelTest, TheFirstClosureOfAFunctionExpressionIsFreedWithItsScopes) {
    const Atom pair =
        run("function make():Array {\n"
            "  var captured:Array = [1];\n"
            "  return [function():Array { return captured; }, captured];\n"
            "}\n"
            "result = make();\n");
    ASSERT_TRUE(isObjectAtom(pair)) << utf8(core().atomToString(pair));
    ScriptObject* pairObject = atomObject(pair);
    auto* closure = static_cast<FunctionObject*>(atomObject(pairObject->getUintProperty(0)));
    MethodEnv* env = closure->callEnv();
    ASSERT_EQ(env->blockEnv()->methodEnv(static_cast<uint32_t>(env->method()->methodId())), env);
    // The weak references of the closure and of the array its scope captured, kept by a root.
    pelgc::GCWeakRef* refs[2] = {gc().getWeakRef(closure), gc().getWeakRef(atomObject(pairObject->getUintProperty(1)))};
    pelgc::GCRoot refsRoot(&gc(), refs, sizeof(refs));
    // Only the block's method table refers to the closure's environment now (the native stack, which
    // may still hold the pointers, is left out of the collection).
    pairObject->setUintProperty(0, kNullObjectAtom);
    pairObject->setUintProperty(1, kNullObjectAtom);
    gc().collect(false);
    EXPECT_EQ(refs[0]->get(), nullptr);
    EXPECT_EQ(refs[1]->get(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
