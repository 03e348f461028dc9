#include "vm/core/ResolvedSignature.h"

#include "platform/gc/GC.h"

namespace vexcore {

bool ResolvedSignature::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(returnType_);
    for (const Traits* type : paramTypes_) gc->traceObject(type);
    for (const Atom value : defaults_) gc->traceAtom(value);
    return false;
}

}  // namespace vexcore
