#include "vm/bytearray/ScriptMethodCall.h"

#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

constexpr int32_t kMaxArguments = 4;

}  // namespace

Atom callPublicMethod(Toplevel& toplevel, Atom receiver, const char* name, int32_t argc, const Atom* args) {
    String* methodName = toplevel.core()->internConstantStringLatin1(name);
    const Atom method = toplevel.getPublicProperty(receiver, methodName);
    if (!isObjectAtom(method)) toplevel.throwTypeError(ErrorId::CallOfNonFunction, methodName);
    // The receiver goes first; the arguments stay on this stack, where the collector sees them.
    Atom argv[kMaxArguments + 1] = {receiver};
    for (int32_t i = 0; i < argc && i < kMaxArguments; ++i) argv[i + 1] = args[i];
    return atomObject(method)->call(argc < kMaxArguments ? argc : kMaxArguments, argv);
}

}  // namespace vexcore
