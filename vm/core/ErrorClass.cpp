#include "vm/core/ErrorClass.h"

#include "vm/core/ScriptThrower.h"

namespace vexcore {

void ErrorClass::throwError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    thrower_.throwError(*this, id, a1, a2, a3);
}

}  // namespace vexcore
