#include "player/core/EngineHost.h"

#include <cassert>

#include "player/core/ToplevelApiClasses.h"
#include "vm/core/CallStack.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

EngineHost::EngineHost(vexcore::VmCore& core) : core_(core) { core.setHostExtension(this); }

EngineHost& EngineHost::of(vexcore::VmCore& core) {
    assert(core.hostExtension() != nullptr && "the core has no engine host");
    // Only this layer attaches extensions, and only engine hosts.
    return static_cast<EngineHost&>(*core.hostExtension());
}

namespace {

ApiClassTable* keptClasses(const vexcore::Toplevel* toplevel) {
    ToplevelApiClasses* kept = toplevel != nullptr ? ToplevelApiClasses::of(*toplevel) : nullptr;
    return kept != nullptr ? &kept->named() : nullptr;
}

}  // namespace

ApiClassTable& EngineHost::apiClasses() {
    return apiClassesOf(static_cast<const vexcore::Toplevel*>(core_.callStack().innermostToplevel()));
}

ApiClassTable& EngineHost::engineApiClasses() {
    ApiClassTable* kept = keptClasses(core_.builtinToplevel());
    return kept != nullptr ? *kept : coreClasses_;
}

ApiClassTable& EngineHost::apiClassesOf(const vexcore::Toplevel* toplevel) {
    // A toplevel whose classes are not all resolved (its making failed part-way) runs no code of its
    // own: what it left behind takes the engine's classes.
    ApiClassTable* kept = keptClasses(toplevel);
    return kept != nullptr && kept->isResolved() ? *kept : engineApiClasses();
}

}  // namespace lumio
