/*
 * Traces the menu's script object for the collector; player_ is not traced.
 */
#include "platform/system/PlatformMenuPeer.h"

namespace platform {

bool PlatformMenuPeer::trace(pelgc::GC* gc, std::size_t) {
    scriptObject_.trace(gc);
    return false;
}

}  // namespace platform
