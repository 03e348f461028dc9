/*
 * Adds a counted reference to each collected receiver for as long as the holder lives, and gives
 * it back at the end.
 */
#include "player/vm/HeldReceivers.h"

#include <utility>

#include "player/events/EventDispatcherObject.h"

namespace lumio {

HeldReceivers::HeldReceivers(pelgc::GC* gc, std::vector<vexcore::EventDispatcherObject*> receivers)
    : receivers_(std::move(receivers)),
      root_(gc, receivers_.data(), receivers_.size() * sizeof(vexcore::EventDispatcherObject*)) {
    // Entries must not be null; a receiver listed twice is counted twice.
    for (vexcore::EventDispatcherObject* receiver : receivers_) receiver->incrementRef();
}

HeldReceivers::~HeldReceivers() {
    for (vexcore::EventDispatcherObject* receiver : receivers_) pelgc::RCObject::decrementRef(receiver);
}

}  // namespace lumio
