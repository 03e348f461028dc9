#pragma once

#include <cstdint>

namespace vexcore {
class String;
}

namespace lumio {

// The phase bits of a touch record.
enum TouchPhase : uint8_t {
    kTouchMove = 1,
    kTouchBegin = 2,
    kTouchEnd = 4,
    kProximityMove = 8,
    kProximityBegin = 16,
    kProximityEnd = 32,
    kTouchPhaseMask = 63,
};

// The intent bits of a touch record.
enum TouchIntent : uint8_t { kIntentPen = 1, kIntentEraser = 2, kIntentCanceled = 4 };

// One touch change as the host reports it. Positions are device pixels of the view. The samples are
// floats from the engine's allocator: the event created for the record takes them over, after which
// the record no longer owns them.
struct TouchRecord {
    uint32_t timestamp = 0;
    uint32_t touchPointID = 0;
    uint8_t isPrimaryTouchPoint = 0;
    float* samples = nullptr;
    uint32_t sampleCount = 0;
    float stageX = 0;
    float stageY = 0;
    float sizeX = 0;
    float sizeY = 0;
    float pressure = 0;
    uint8_t phase = 0;
    uint8_t toolButtonDown = 0;
    uint8_t intent = 0;
};

// The phase bits of a gesture record.
enum GesturePhase : uint8_t { kGestureUpdate = 1, kGestureBegin = 2, kGestureEnd = 4, kGestureAll = 8 };

// One recognised gesture as the host reports it; the defaults are those of a fresh record. The
// host sets continuing on every record whose phase is neither begin nor all.
struct GestureRecord {
    vexcore::String* type = nullptr;
    uint8_t phase = 0;
    int32_t stageX = 0;
    int32_t stageY = 0;
    uint8_t isTransform = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0;
    float offsetY = 0;
    float rotation = 0;
    double velocity = 0;
    uint8_t continuing = 0;
};

// The values of a mouse event beyond its type: the point in the target's own coordinates (pixels),
// the raw pointer position that becomes the movement values when movement is set, the wheel delta,
// the click count and the player's button state.
struct MouseEventValues {
    double localX = 0;
    double localY = 0;
    double rawX = 0;
    double rawY = 0;
    int32_t delta = 0;
    int32_t clickCount = 0;
    bool buttonDown = false;
    bool movement = false;
};

// A point in an event target's own coordinates (pixels).
struct LocalPoint {
    double x = 0;
    double y = 0;
};

}  // namespace lumio
