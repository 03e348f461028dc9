#pragma once

#include <array>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/Interpreter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/TypeCheck.h"

namespace vexcore {

// The calls of one method environment with one argument count, for native code that makes many of
// them (a sort's comparator). While the method's invoke entry is an interpreter invoker that takes
// the count, a call does that invoker's work here: the count was checked once, the arguments are
// coerced only when one is not yet of its declared type, and the interpreter is entered at once.
// Any other call (the first, which may verify the method; compiled or native code; a count the
// method refuses; more than four typed arguments) goes through the invoke entry, and the entry it
// leaves decides the next calls.
class PreparedInvocation {
public:
    PreparedInvocation(MethodEnv* env, int32_t argc) : env_(env), method_(env->method()), argc_(argc) {}
    PreparedInvocation(const PreparedInvocation&) = delete;
    PreparedInvocation& operator=(const PreparedInvocation&) = delete;

    // argv[0] the receiver, argv[1 .. argc] the arguments (coerced in place).
    Atom invoke(Atom* argv) {
        // The usual call: every argument already of its type, so the interpreter is entered at once.
        const bool direct = directEntry_ != nullptr && method_->invokeEntry() == directEntry_;
        if (direct && argumentsPassUnchanged(argv)) [[likely]] {
            return interpret(env_, signature_, argc_, argv, &framesRoot_);
        }
        return invokeWithCoercions(argv);
    }

private:
    // Calls with more declared arguments than this go through the invoke entry.
    static constexpr int32_t kCheckedArguments = 4;

    [[nodiscard]] bool argumentsPassUnchanged(const Atom* argv) const {
        for (int32_t i = 0; i < coercedCount_; ++i) {
            if (!passesTypeCheck(argv[i + 1], checks_[static_cast<std::size_t>(i)])) return false;
        }
        return true;
    }
    // The interpreter invoker's work when an argument needs coercing; else the invoke entry's.
    Atom invokeWithCoercions(Atom* argv);
    Atom invokeThroughEntry(Atom* argv);

    MethodEnv* env_;
    MethodInfo* method_;
    int32_t argc_;
    // The interpreter invoker whose work invoke does (null until a call has gone through it).
    MethodInfo::InvokeEntry directEntry_ = nullptr;
    ResolvedSignature* signature_ = nullptr;
    // The arguments the invoker coerces: min(argc, parameter count) for a method with typed
    // parameters, none for one without.
    int32_t coercedCount_ = 0;
    // What each of those arguments must pass to go unchanged.
    std::array<TypeCheck, kCheckedArguments> checks_{};
    // The root of the nested calls' frames, shared by the calls entered from here.
    KeptFramesRoot framesRoot_;
};

}  // namespace vexcore
