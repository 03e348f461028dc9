#pragma once

#include <cstdint>

#include "vm/core/Binding.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class BlockErrorReporter;
struct CompatibilityFlags;
class ErrorClass;
class MethodInfo;
class Multiname;
class PoolObject;
class String;
class Traits;

// What the verifier needs of the toplevel and the block environment a method runs in: the error
// classes its failures are thrown as, name lookups on types and in the domain, and the method
// environments of the block. The defaults answer from the block's own tables; the runtime's
// Toplevel and BlockEnv derive from it or stand behind it.
class VerifierEnvironment {
public:
    // verifyErrors throws VerifyError and ReferenceError; typeErrors throws TypeError.
    VerifierEnvironment(BlockErrorReporter& errors, ErrorClass& typeErrors) : errors_(errors), typeErrors_(typeErrors) {}
    virtual ~VerifierEnvironment() = default;

    [[nodiscard]] BlockErrorReporter& errors() const { return errors_; }
    [[noreturn]] void throwTypeError(ErrorId id, const String* a1 = nullptr);

    // The binding of a name on a type: none for `*`, an attribute, a name with run-time parts or
    // without local name or namespace; a namespace set matching different bindings throws
    // TypeError 1008.
    [[nodiscard]] virtual Binding getBindingFromTraits(Traits* type, const Multiname& name);

    // The script initialiser that defines a name: null when none, kAmbiguousScript when the name's
    // namespaces find different ones.
    [[nodiscard]] virtual MethodInfo* findScriptDefinition(PoolObject* pool, const Multiname& name);
    static inline MethodInfo* const kAmbiguousScript = reinterpret_cast<MethodInfo*>(~uintptr_t{0});

    // Whether the block environment holds a method environment for a method index (callstatic).
    [[nodiscard]] virtual bool hasMethodEnvironment(PoolObject* pool, uint32_t methodIndex);

    // The compatibility record of the code context; null means the newest behaviour.
    [[nodiscard]] virtual const CompatibilityFlags* compatibilityFlags() { return nullptr; }

private:
    BlockErrorReporter& errors_;
    ErrorClass& typeErrors_;
};

}  // namespace vexcore
