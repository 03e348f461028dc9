#pragma once

#include <cstdint>

#include "api/events/EventObject.h"

namespace vexcore {

// The native half of lumio.events::KeyboardEvent: the character code and four modifier flags (the
// key code, its location and the control flag are script fields). All start at 0.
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
