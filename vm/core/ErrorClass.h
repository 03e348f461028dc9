#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class ScriptThrower;
class String;

// The class object of a builtin error class (Error, TypeError, RangeError, ...), as far as throwing
// needs it: it builds an error object over a message and an id and throws it through its core.
// The builtin error classes derive from it and make the objects.
class ErrorClass {
public:
    explicit ErrorClass(ScriptThrower& thrower) : thrower_(thrower) {}
    virtual ~ErrorClass() = default;
    ErrorClass(const ErrorClass&) = delete;
    ErrorClass& operator=(const ErrorClass&) = delete;

    // A new error object of this class whose message and errorID are the given ones.
    [[nodiscard]] virtual Atom constructError(String* message, int32_t id) = 0;

    // Throws the numbered error of this class; the arguments fill the message's %1, %2 and %3.
    [[noreturn]] void throwError(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr,
                                 const String* a3 = nullptr);

    [[nodiscard]] ScriptThrower& thrower() const { return thrower_; }

private:
    ScriptThrower& thrower_;
};

}  // namespace vexcore
