#pragma once

#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/HeldRef.h"

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

// Receivers collected for one walk stay alive until it ends, whatever a listener lets go meanwhile:
// a root over the collected pointers keeps them through a collection's mark, and one counted
// reference to each keeps them through a reap (counts record heap references only, so a receiver the
// script dropped would otherwise be reaped as soon as no stack word pointed to it, the root
// notwithstanding).
class HeldReceivers {
public:
    HeldReceivers(pelgc::GC* gc, const std::vector<vexcore::EventDispatcherObject*>& receivers);
    ~HeldReceivers();
    HeldReceivers(const HeldReceivers&) = delete;
    HeldReceivers& operator=(const HeldReceivers&) = delete;

    [[nodiscard]] const std::vector<pelgc::HeldRef<vexcore::EventDispatcherObject>>& get() const { return receivers_; }

private:
    std::vector<pelgc::HeldRef<vexcore::EventDispatcherObject>> receivers_;
    pelgc::GCRoot root_;
};

}  // namespace lumio
