#pragma once

#include <utility>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

// Receivers collected for one walk stay alive until it ends: a root over the collected pointers.
class HeldReceivers {
public:
    HeldReceivers(pelgc::GC* gc, std::vector<vexcore::EventDispatcherObject*> receivers)
        : receivers_(std::move(receivers)),
          root_(gc, receivers_.data(), receivers_.size() * sizeof(vexcore::EventDispatcherObject*)) {}
    [[nodiscard]] const std::vector<vexcore::EventDispatcherObject*>& get() const { return receivers_; }

private:
    std::vector<vexcore::EventDispatcherObject*> receivers_;
    pelgc::GCRoot root_;
};

}  // namespace lumio
