#pragma once

#include "api/events/EventObject.h"

namespace vexcore {

// The native half of lumio.events::MouseEvent, shared by ScreenMouseEvent and NativeDragEvent: the
// event object plus the local and movement coordinates. They start at 0; the script constructor
// then sets the local ones.
class MouseEventObject : public EventObject {
public:
    using EventObject::EventObject;

    double localX = 0;
    double localY = 0;
    double movementX = 0;
    double movementY = 0;
};

}  // namespace vexcore
