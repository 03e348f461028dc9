#pragma once

#include "platform/system/PlatformMenuPeer.h"

namespace platform {

// The menu peer of this platform, which has no native menus: the first five operations answer 0 and do
// nothing, the sixth answers its argument.
class HostMenuPeer final : public PlatformMenuPeer {
public:
    using PlatformMenuPeer::PlatformMenuPeer;

    // Made on first use for a native menu object of the player; the object becomes its script object.
    [[nodiscard]] static HostMenuPeer* create(pelgc::GC& gc, MenuPeerPlayer* player, pelgc::RCObject* menuObject);

    [[nodiscard]] intptr_t menuOperation(int32_t position, intptr_t argument) override;
};

}  // namespace platform
