#pragma once

#include <cstdint>

#include "vm/core/ErrorId.h"

namespace vexcore {

class String;

// Where the block parser, the pools, method descriptions and traits send the errors they find: the
// toplevel of the code that asked for the load implements it (VerifyError for corrupt or illegal
// blocks, ReferenceError for ambiguous type names). Work that runs with no reporter (regeneration of
// cached tables, builtin setup) stops the process in an orderly way instead: such a failure means a
// damaged image, since the same block already passed these checks.
class BlockErrorReporter {
public:
    virtual ~BlockErrorReporter() = default;

    [[noreturn]] virtual void throwVerifyError(ErrorId id, const String* a1, const String* a2, const String* a3) = 0;
    [[noreturn]] virtual void throwReferenceError(ErrorId id, const String* a1, const String* a2,
                                                  const String* a3) = 0;

    // Through the reporter, or an orderly stop without one.
    [[noreturn]] static void verifyError(BlockErrorReporter* reporter, ErrorId id, const String* a1 = nullptr,
                                         const String* a2 = nullptr, const String* a3 = nullptr);
    [[noreturn]] static void referenceError(BlockErrorReporter* reporter, ErrorId id, const String* a1 = nullptr,
                                            const String* a2 = nullptr, const String* a3 = nullptr);
    // Stops the process after writing what failed to the standard error stream.
    [[noreturn]] static void stop(const char* what);
};

}  // namespace vexcore
