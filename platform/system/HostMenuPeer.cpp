/*
 * Creates a menu peer bound to its script object and answers its operations without keeping any
 * state for them.
 */
#include "platform/system/HostMenuPeer.h"

namespace platform {

HostMenuPeer* HostMenuPeer::create(pelgc::GC& gc, MenuPeerPlayer* player, pelgc::RCObject* menuObject) {
    auto* peer = new (&gc) HostMenuPeer(player);
    peer->setScriptObject(menuObject);
    return peer;
}

intptr_t HostMenuPeer::menuOperation(int32_t position, intptr_t argument) {
    return position == kOperationCount ? argument : 0;
}

}  // namespace platform
