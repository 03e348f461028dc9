#include "player/core/EngineHost.h"

#include <cassert>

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

ApiClassTable& EngineHost::apiClasses() {
    if (toplevelClasses_.empty()) return apiClasses_;
    return apiClassesOf(static_cast<const vexcore::Toplevel*>(core_.callStack().innermostToplevel()));
}

ApiClassTable& EngineHost::apiClassesOf(const vexcore::Toplevel* toplevel) {
    for (const auto& [owner, table] : toplevelClasses_) {
        if (owner == toplevel && table->isResolved()) return *table;
    }
    return apiClasses_;
}

ApiClassTable& EngineHost::addToplevelClasses(const vexcore::Toplevel& toplevel) {
    return *toplevelClasses_.emplace_back(&toplevel, std::make_unique<ApiClassTable>()).second;
}

}  // namespace lumio
