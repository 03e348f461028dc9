/*
 * Stores, clears and traces the shared state of a menu-element peer; the two counted references
 * are passed to the collector, the raw player pointer is not.
 */
#include "platform/system/MenuElementPeer.h"

namespace platform {

MenuElementPeer::MenuElementPeer(MenuPeerPlayer* player, pelgc::RCObject* scriptObject, uint8_t flag)
    : player_(player), scriptObject_(scriptObject), flag_(flag) {}

MenuElementPeer::~MenuElementPeer() {
    player_ = nullptr;
    scriptObject_ = nullptr;
    second_ = nullptr;
    flag_ = 0;
}

bool MenuElementPeer::trace(pelgc::GC* gc, std::size_t) {
    scriptObject_.trace(gc);
    second_.trace(gc);
    return false;
}

}  // namespace platform
