#pragma once

#include "player/events/EventObject.h"

namespace vexcore {

// The native halves of the pointer-style events: the event object plus the coordinates their
// native accessors read and write. Every field starts at 0; the script constructors then set the
// local coordinates.

// MouseEvent, and through inheritance ScreenMouseEvent and NativeDragEvent.
class MouseEventObject : public EventObject {
public:
    using EventObject::EventObject;

    double localX = 0;
    double localY = 0;
    double movementX = 0;
    double movementY = 0;
};

// GestureEvent, and through inheritance TransformGestureEvent.
class GestureEventObject : public EventObject {
public:
    using EventObject::EventObject;

    double localX = 0;
    double localY = 0;
};

// PressAndTapGestureEvent: the gesture's point and the tap's.
class PressAndTapGestureEventObject : public GestureEventObject {
public:
    using GestureEventObject::GestureEventObject;

    double tapLocalX = 0;
    double tapLocalY = 0;
};

// KeyboardEvent: the character code and four modifier flags (the key code, its location and the
// control flag are script fields).
class KeyboardEventObject : public EventObject {
public:
    using EventObject::EventObject;

    uint32_t charCode = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    bool commandKey = false;
};

}  // namespace vexcore
