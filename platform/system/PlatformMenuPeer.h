#pragma once

#include "platform/gc/GCMember.h"
#include "platform/gc/RCObject.h"

#include <cstdint>

namespace platform {

class MenuPeerPlayer;

// The platform half of a script native menu: it keeps the menu's script object (a counted reference) and
// its player, and answers the menu operations the window services call.
class PlatformMenuPeer : public pelgc::RCObject {
public:
    explicit PlatformMenuPeer(MenuPeerPlayer* player) : player_(player) {}
    ~PlatformMenuPeer() override { scriptObject_ = nullptr; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] pelgc::RCObject* scriptObject() const { return scriptObject_; }
    void setScriptObject(pelgc::RCObject* object) { scriptObject_ = object; }
    [[nodiscard]] MenuPeerPlayer* player() const { return player_; }

    // The menu operations, numbered 1 to 6 in the order of the peer's operations; the last one takes an
    // argument that the peer may answer with.
    static constexpr int32_t kOperationCount = 6;
    [[nodiscard]] virtual intptr_t menuOperation(int32_t position, intptr_t argument) = 0;

private:
    pelgc::GCMember<pelgc::RCObject> scriptObject_;
    MenuPeerPlayer* player_;
};

}  // namespace platform
