#include "player/core/EngineHost.h"

#include <cassert>

#include "vm/core/VmCore.h"

namespace lumio {

EngineHost::EngineHost(vexcore::VmCore& core) { core.setHostExtension(this); }

EngineHost& EngineHost::of(vexcore::VmCore& core) {
    assert(core.hostExtension() != nullptr && "the core has no engine host");
    // Only this layer attaches extensions, and only engine hosts.
    return static_cast<EngineHost&>(*core.hostExtension());
}

}  // namespace lumio
