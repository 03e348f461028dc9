#include "player/vm/PlayerToplevel.h"

#include "platform/os/Clocks.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/VmCore.h"

namespace lumio {

PlayerToplevel* PlayerToplevel::create(vexcore::BlockEnv* blockEnv) {
    return new (blockEnv->core().gc()) PlayerToplevel(blockEnv);
}

PlayerToplevel::PlayerToplevel(vexcore::BlockEnv* blockEnv)
    : Toplevel(blockEnv), createdAt_(static_cast<int64_t>(platform::epochMillis())) {}

bool PlayerToplevel::trace(pelgc::GC* gc, std::size_t cursor) {
    apiClasses_.trace(gc);
    return Toplevel::trace(gc, cursor);
}

int32_t PlayerToplevel::millisSinceCreation() const {
    // Both readings are taken as 32-bit values; the difference wraps.
    const auto now = static_cast<uint32_t>(platform::epochMillis());
    return static_cast<int32_t>(now - static_cast<uint32_t>(createdAt_));
}

}  // namespace lumio
