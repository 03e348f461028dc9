/*
 * Passes each error id and its three arguments to throwError of the matching error class, which
 * must outlive this object.
 */
#include "vm/core/BlockErrorThrower.h"

#include "vm/core/ErrorClass.h"

namespace vexcore {

void BlockErrorThrower::throwVerifyError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    verifyError_.throwError(id, a1, a2, a3);
}

void BlockErrorThrower::throwReferenceError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    referenceError_.throwError(id, a1, a2, a3);
}

}  // namespace vexcore
