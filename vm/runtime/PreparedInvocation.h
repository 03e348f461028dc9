#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/Interpreter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/runtime/AotBridge.h"

namespace vexcore {

// The calls of one method environment with one argument count, for native code that makes many of
// them (a sort's comparator). While the method's invoke entry is an interpreter invoker that takes
// the count, a call does that invoker's work here: the count was checked once, the arguments are
// coerced only when one is not yet of its declared type, and the interpreter is entered at once.
// While the entry is another one (compiled or native code), a call goes to it directly; a call of
// compiled code with arguments known to pass unchanged goes to the code itself, through a call
// prepared once (AotBridge::prepareCall). The first
// call, and any call after the entry changed (the first call may verify the method, a body may be
// compiled later), goes through the environment's invoke, and the entry it leaves decides the next
// calls.
class PreparedInvocation {
public:
    // The invoke entry of a method that can be called is never null (MethodEnv::invoke calls it
    // unchecked; a method not yet prepared has the entry that prepares it at its first call), so the
    // null entries below match no call until the first call through the environment.
    PreparedInvocation(MethodEnv* env, int32_t argc) : env_(env), method_(env->method()), argc_(argc) {}
    PreparedInvocation(const PreparedInvocation&) = delete;
    PreparedInvocation& operator=(const PreparedInvocation&) = delete;

    // argv[0] the receiver, argv[1 .. argc] the arguments (coerced in place).
    Atom invoke(Atom* argv) {
        // The usual call: every argument already of its type, so the interpreter is entered at once,
        // or the compiled code called with its words.
        if (method_->invokeEntry() == interpreterEntry_ && signature_->argumentsPassUnchanged(argv, coercedCount_))
            [[likely]] {
            return interpret(env_, signature_, argc_, argv, &keptState_);
        }
        if (compiled_.wordCount != 0 && method_->invokeEntry() == otherEntry_ &&
            signature_->argumentsPassUnchanged(argv, argc_)) {
            return AotBridge::callPrepared(env_, compiled_, argv);
        }
        return invokeOtherwise(argv);
    }
    // The same for arguments the caller found to pass unchanged (argumentPassesUnchanged for each, after
    // a first call), as a caller does once for values it passes again and again.
    Atom invokeWithArgumentsPassing(Atom* argv) {
        if (method_->invokeEntry() == interpreterEntry_) [[likely]] {
            return interpret(env_, signature_, argc_, argv, &keptState_);
        }
        // A compiled method's code, called with the words its thunk takes.
        if (compiled_.wordCount != 0 && method_->invokeEntry() == otherEntry_) [[likely]] {
            return AotBridge::callPrepared(env_, compiled_, argv);
        }
        return invokeOtherwise(argv);
    }
    // invokeWithArgumentsPassing of the ints a and b while the calls go to compiled code that takes two
    // ints and answers an int (a numeric comparator): nothing is boxed, and the answer is left in
    // result. False, and no call made, while the calls take another path.
    [[nodiscard]] bool invokeWithTwoInts(Atom receiver, int32_t a, int32_t b, int32_t& result) {
        if (compiled_.wordCount == 0 || method_->invokeEntry() != otherEntry_ || !AotBridge::takesTwoInts(compiled_)) {
            return false;
        }
        result = AotBridge::callPreparedWithTwoInts(env_, compiled_, receiver, a, b);
        return true;
    }
    // After a first call: whether value as argument index (1 .. argc) passes the method's argument
    // checks unchanged (whichever entry the calls take, now or later), so that no call with it needs
    // them.
    [[nodiscard]] bool argumentPassesUnchanged(int32_t index, Atom value) const {
        return index > signature_->declaredArgumentCount(argc_) || signature_->argumentPassesUnchanged(index, value);
    }

private:
    // The interpreter invoker's work when an argument needs coercing; the other entry's call while it
    // stays; else the call through the environment.
    Atom invokeOtherwise(Atom* argv);
    Atom invokeThroughEnvironment(Atom* argv);

    MethodEnv* env_;
    MethodInfo* method_;
    int32_t argc_;
    // The entry the last call through the environment left: an interpreter invoker, whose work invoke
    // does, or another entry, which invoke calls (null until that first call).
    MethodInfo::InvokeEntry interpreterEntry_ = nullptr;
    MethodInfo::InvokeEntry otherEntry_ = nullptr;
    // The call of compiled code while otherEntry_ is the compiled method's invoke entry (unprepared:
    // wordCount 0).
    PreparedCompiledCall compiled_;
    ResolvedSignature* signature_ = nullptr;
    // The arguments the interpreter invoker coerces: min(argc, parameter count) for a method with
    // typed parameters, none for one without.
    int32_t coercedCount_ = 0;
    // What the calls entered from here keep between them: their nested frames' root and the
    // activation they run on.
    KeptEntryState keptState_;
};

}  // namespace vexcore
