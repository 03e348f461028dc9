/*
 * Throws numbered errors through the context's error class and runs the native stack check with
 * its toplevel.
 */
#include "vm/xml/XMLContext.h"

#include "vm/core/ErrorClass.h"
#include "vm/core/StackCheck.h"

namespace vexcore {

void XMLContext::throwTypeError(ErrorId id, const String* first, const String* second) const {
    typeError.throwError(id, first, second);
}

void XMLContext::stackCheck() const { StackCheck::check(core, toplevel); }

}  // namespace vexcore
