#pragma once

#include "api/events/EventObject.h"

namespace vexcore {

// The native half of lumio.events::GestureEvent and of its subclasses TransformGestureEvent and
// PressAndTapGestureEvent: the event object plus the local coordinates and the tap point, starting
// at 0 until the script constructors set them. Only PressAndTapGestureEvent reads and writes the
// tap point. It lives here because a class's script fields follow its base's native part: a
// subclass cannot append native fields of its own without landing on GestureEvent's fields.
class GestureEventObject : public EventObject {
public:
    using EventObject::EventObject;

    double localX = 0;
    double localY = 0;
    double tapLocalX = 0;
    double tapLocalY = 0;
};

}  // namespace vexcore
