/*
 * Raises a numbered error through the class the host supplies for its kind.
 */
#include "vm/bytearray/StreamHost.h"

#include "vm/core/ErrorClass.h"

namespace vexcore {

void StreamHost::throwError(StreamErrorKind kind, ErrorId id, const String* a1) { errorClass(kind).throwError(id, a1); }

}  // namespace vexcore
