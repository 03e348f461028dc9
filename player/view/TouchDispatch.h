#pragma once

#include <cstdint>

#include "player/view/PointerEventType.h"

namespace lumio {

class PointerStage;
class PointerState;
class SObject;
struct GestureRecord;
struct TouchPointState;
struct TouchRecord;

// Turns the host's touch and gesture records into the stage's script events: touch begin, move,
// end and tap, the touch and proximity roll sequences per touch point, and one gesture event per
// phase on the target of the gesture's first record.
class TouchDispatch {
public:
    TouchDispatch(PointerStage& stage, PointerState& state) : stage_(stage), state_(state) {}

    // Handles the record's phase bits in the order begin, proximity begin, proximity move, proximity
    // end, move, end. True when an event reached a script object, and also when processing stopped at
    // a touch point without its state. result (optional) gets whether the last event was prevented.
    bool dispatchTouch(TouchRecord& record, bool* result = nullptr);
    // True when the gesture's events reached a script object.
    bool dispatchGesture(const GestureRecord& record, bool* result = nullptr);

private:
    enum class RollMode { Touch, Proximity };

    bool fire(SObject* node, PointerEventType type, TouchRecord& record, SObject* related);
    [[nodiscard]] bool hasObject(SObject* node) const;
    void overOut(TouchPointState& point, RollMode mode, SObject* hit, SObject* target, TouchRecord& record);
    void endOut(TouchPointState& point, RollMode mode, SObject* hit, TouchRecord& record);

    PointerStage& stage_;
    PointerState& state_;
    bool dispatched_ = false;
    bool lastPrevented_ = false;
};

}  // namespace lumio
