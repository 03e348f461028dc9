/*
 * Forwards a verify or reference error to the reporter's virtual method, or prints the error
 * number and aborts when the reporter is null.
 */
#include "vm/core/BlockErrorReporter.h"

#include <cstdio>
#include <cstdlib>

namespace vexcore {

void BlockErrorReporter::verifyError(BlockErrorReporter* reporter, ErrorId id, const String* a1, const String* a2,
                                     const String* a3) {
    if (reporter == nullptr) {
        std::fprintf(stderr, "bytecode block check failed without a toplevel: error %d\n", errorNumber(id));
        stop("block verification failed");
    }
    reporter->throwVerifyError(id, a1, a2, a3);
    // Reached only if an implementation returns in spite of its declaration; this function
    // promises its callers not to return.
    stop("error reporter returned");
}

void BlockErrorReporter::referenceError(BlockErrorReporter* reporter, ErrorId id, const String* a1, const String* a2,
                                        const String* a3) {
    if (reporter == nullptr) {
        std::fprintf(stderr, "bytecode block name lookup failed without a toplevel: error %d\n", errorNumber(id));
        stop("block name lookup failed");
    }
    reporter->throwReferenceError(id, a1, a2, a3);
    stop("error reporter returned");
}

void BlockErrorReporter::stop(const char* what) {
    std::fprintf(stderr, "fatal: %s\n", what);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace vexcore
