/*
 * Forwards a menu selection to the item's script object through the player, and traces that object
 * for the collector.
 */
#include "platform/system/PlatformMenuItemPeer.h"

#include "platform/system/MenuPeerPlayer.h"

namespace platform {

bool PlatformMenuItemPeer::trace(pelgc::GC* gc, std::size_t) {
    scriptObject_.trace(gc);
    return false;
}

int32_t PlatformMenuItemPeer::select(int32_t flag, int32_t detail) {
    if (player_ == nullptr) return 0;
    // The destructor clears the mark on each return below, the early 0 included; with flag 0 the
    // mark is neither set nor cleared.
    struct SelectionMark {
        MenuPeerPlayer* player;
        bool marked;
        ~SelectionMark() {
            if (marked) player->setMenuSelectionMark(false);
        }
    } mark{player_, flag != 0};
    if (mark.marked) player_->setMenuSelectionMark(true);
    pelgc::RCObject* object = scriptObject_;
    if (!player_->hasVmCore() || object == nullptr) return 0;
    return player_->forwardMenuSelection(*object, flag, detail);
}

}  // namespace platform
