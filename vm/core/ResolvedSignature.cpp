#include "vm/core/ResolvedSignature.h"

#include "platform/gc/GC.h"
#include "vm/core/Traits.h"

namespace vexcore {

bool ResolvedSignature::trace(pelgc::GC* gc, std::size_t) {
    returnType_.trace(gc);
    paramTypes_.trace(gc);
    for (const Atom value : defaults_) gc->traceAtom(value);
    return false;
}

}  // namespace vexcore
