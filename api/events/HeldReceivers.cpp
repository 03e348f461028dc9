/*
 * Keeps a walk's receivers alive by copying them into counted references and rooting the buffer
 * that holds them.
 */
#include "api/events/HeldReceivers.h"

#include "api/events/EventDispatcherObject.h"

namespace lumio {

// receivers_ must stay declared before root_, which takes the filled buffer's address and byte
// size.
HeldReceivers::HeldReceivers(pelgc::GC* gc, const std::vector<vexcore::EventDispatcherObject*>& receivers)
    : receivers_(receivers.begin(), receivers.end()),
      root_(gc, receivers_.data(), receivers_.size() * sizeof(pelgc::HeldRef<vexcore::EventDispatcherObject>)) {}

HeldReceivers::~HeldReceivers() = default;

}  // namespace lumio
