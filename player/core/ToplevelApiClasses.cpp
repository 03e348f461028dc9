#include "player/core/ToplevelApiClasses.h"

#include "vm/runtime/Toplevel.h"

namespace lumio {

ToplevelApiClasses* ToplevelApiClasses::of(const vexcore::Toplevel& toplevel) {
    // Only this layer attaches per-toplevel records, and only these.
    return static_cast<ToplevelApiClasses*>(toplevel.hostExtension());
}

void ToplevelApiClasses::resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block) {
    named_.resolve(toplevel, block);
}

void ToplevelApiClasses::trace(pelgc::GC* gc) const { named_.trace(gc); }

}  // namespace lumio
