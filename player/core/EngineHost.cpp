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
        if (owner == toplevel) return *table;
    }
    return apiClasses_;
}

void EngineHost::resolveToplevelClasses(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block) {
    auto table = std::make_unique<ApiClassTable>();
    table->resolve(toplevel, block);
    forgetToplevelClasses(toplevel);
    toplevelClasses_.emplace_back(&toplevel, std::move(table));
}

void EngineHost::forgetToplevelClasses(const vexcore::Toplevel& toplevel) {
    std::erase_if(toplevelClasses_, [&toplevel](const auto& entry) { return entry.first == &toplevel; });
}

}  // namespace lumio
