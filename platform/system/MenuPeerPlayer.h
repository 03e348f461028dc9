#pragma once

#include <cstdint>

namespace pelgc {
class RCObject;
}

namespace platform {

// What the desktop-only peers need of the player that owns them.
class MenuPeerPlayer {
public:
    // The mark the player keeps while a menu selection is being delivered.
    virtual void setMenuSelectionMark(bool marked) = 0;
    [[nodiscard]] virtual bool hasVmCore() const = 0;
    // Hands a selection to the item's script object and answers the script's result.
    [[nodiscard]] virtual int32_t forwardMenuSelection(pelgc::RCObject& scriptObject, int32_t flag,
                                                       int32_t detail) = 0;

protected:
    ~MenuPeerPlayer() = default;
};

}  // namespace platform
