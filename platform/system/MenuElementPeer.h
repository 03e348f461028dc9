#pragma once

#include "platform/gc/GCMember.h"
#include "platform/gc/RCObject.h"

#include <cstdint>

namespace platform {

class MenuPeerPlayer;

// The answer of one menu-element operation: no value, an integer, or an all-zero 8-byte value.
struct MenuElementAnswer {
    enum class Kind : uint8_t { kNothing, kInteger, kZeroBytes8 };
    Kind kind = Kind::kNothing;
    int32_t value = 0;

    friend bool operator==(const MenuElementAnswer&, const MenuElementAnswer&) = default;
};

// The base of the peers the window services' menu code creates for menu elements: it keeps the player,
// the element's script object and a second counted reference (null at creation), and a flag given at
// creation. Its 21 operations are numbered from 1 in the order the window services call them.
class MenuElementPeer : public pelgc::RCObject {
public:
    static constexpr int32_t kOperationCount = 21;

    MenuElementPeer(MenuPeerPlayer* player, pelgc::RCObject* scriptObject, uint8_t flag);
    // Clears the player, both references and the flag before the counted part goes.
    ~MenuElementPeer() override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Out-of-range positions answer nothing.
    [[nodiscard]] virtual MenuElementAnswer operation(int32_t position) = 0;

    [[nodiscard]] MenuPeerPlayer* player() const { return player_; }
    [[nodiscard]] pelgc::RCObject* scriptObject() const { return scriptObject_; }
    [[nodiscard]] pelgc::RCObject* secondReference() const { return second_; }
    void setSecondReference(pelgc::RCObject* object) { second_ = object; }
    [[nodiscard]] uint8_t flag() const { return flag_; }

private:
    MenuPeerPlayer* player_;
    pelgc::GCMember<pelgc::RCObject> scriptObject_;
    uint8_t flag_;
    pelgc::GCMember<pelgc::RCObject> second_;
};

}  // namespace platform
