#pragma once

#include "vm/core/BlockErrorReporter.h"

namespace vexcore {

class ErrorClass;

// A reporter that throws through two error classes (VerifyError and ReferenceError), for loads made
// before a toplevel exists and for tests.
class BlockErrorThrower final : public BlockErrorReporter {
public:
    BlockErrorThrower(ErrorClass& verifyError, ErrorClass& referenceError)
        : verifyError_(verifyError), referenceError_(referenceError) {}

    [[noreturn]] void throwVerifyError(ErrorId id, const String* a1, const String* a2, const String* a3) override;
    [[noreturn]] void throwReferenceError(ErrorId id, const String* a1, const String* a2, const String* a3) override;

private:
    ErrorClass& verifyError_;
    ErrorClass& referenceError_;
};

}  // namespace vexcore
