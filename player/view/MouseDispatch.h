#pragma once

#include <cstdint>
#include "player/view/PointerEventType.h"

namespace lumio {

class PointerStage;
class PointerState;
class SObject;

// The kinds of pointer occurrence the mouse dispatch takes.
enum class PointerKind : uint32_t {
    Move = 1,
    Recheck = 2,
    Press = 3,
    Release = 4,
    Leave = 5,
    RightPress = 6,
    RightRelease = 7,
    MiddlePress = 8,
    MiddleRelease = 9,
    DoubleClick = 10,
    LockedMove = 11,
};

// Turns one pointer occurrence on one stage into the stage's script mouse events: the hit test
// decides the target, the pointer state links a release to its press and a click to the previous
// one, and the roll sequence follows the object the pointer is over.
class MouseDispatch {
public:
    // Double-click window: a second click at most this long after the first doubles it (ms); a
    // move or recheck later than kClickExpiryMs after the click closes the window.
    static constexpr int32_t kDoubleClickWindowMs = 499;
    static constexpr int32_t kClickExpiryMs = 500;

    MouseDispatch(PointerStage& stage, PointerState& state) : stage_(stage), state_(state) {}

    // One occurrence of kind at (x, y), device pixels. clickCount -1 detects a double click by time;
    // 0 or more is the caller's count. pressResult (optional) receives whether a listener prevented
    // the default of a press event. True when an event reached a script object. Kinds outside 1 to
    // 11 do nothing.
    bool dispatch(uint32_t kind, int32_t x, int32_t y, int32_t clickCount, bool* pressResult = nullptr);

private:
    struct Occurrence {
        PointerKind kind;
        int32_t x;
        int32_t y;
        SObject* hit;
        SObject* target;
        int32_t clickCount;
    };

    // Raises one event on the node's script object, when it has one.
    bool fire(SObject* node, PointerEventType type, const Occurrence& occurrence, SObject* related, int32_t count,
              bool movement = false);
    [[nodiscard]] bool hasObject(SObject* node) const;
    void release(const Occurrence& occurrence);
    bool sidePress(const Occurrence& occurrence, bool middle);
    void sideRelease(const Occurrence& occurrence, bool middle);
    void moveAndRoll(const Occurrence& occurrence);
    void rollTransitions(const Occurrence& occurrence);
    [[nodiscard]] int32_t elapsedSince(int32_t then) const;

    PointerStage& stage_;
    PointerState& state_;
    bool dispatched_ = false;
};

}  // namespace lumio
