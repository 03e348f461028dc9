#pragma once

#include "platform/gc/GCMember.h"
#include "platform/gc/RCObject.h"

#include <cstdint>

namespace platform {

class MenuPeerPlayer;

// The platform half of a script native menu item. Selecting it forwards to its script object.
class PlatformMenuItemPeer : public pelgc::RCObject {
public:
    explicit PlatformMenuItemPeer(MenuPeerPlayer* player) : player_(player) {}
    ~PlatformMenuItemPeer() override { scriptObject_ = nullptr; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // A non-zero flag marks the player as delivering a menu selection for the duration of the call. The
    // selection reaches the script object when the player has a VM core and the item has one: its result,
    // else 0.
    [[nodiscard]] virtual int32_t select(int32_t flag, int32_t detail);

    [[nodiscard]] pelgc::RCObject* scriptObject() const { return scriptObject_; }
    void setScriptObject(pelgc::RCObject* object) { scriptObject_ = object; }
    [[nodiscard]] MenuPeerPlayer* player() const { return player_; }

private:
    MenuPeerPlayer* player_;
    pelgc::GCMember<pelgc::RCObject> scriptObject_;
};

}  // namespace platform
