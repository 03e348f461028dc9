#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/buttons/ButtonTracker.h"
#include "base/geom/SPOINT.h"
#include "player/view/MouseDispatch.h"
#include "player/view/PointerState.h"
#include "player/view/TouchDispatch.h"

namespace lumio {

class PointerStage;

// The occurrences the input listeners are asked about.
enum class PointerOccurrence : uint8_t { Press, Move, Release };

// A party that sees the view's pointer input before the player does: the first that answers true
// consumes the occurrence.
class PointerInputListener {
public:
    virtual ~PointerInputListener() = default;
    [[nodiscard]] virtual bool onPointerPress(int32_t x, int32_t y) { return (void)x, (void)y, false; }
    [[nodiscard]] virtual bool onPointerMove(int32_t x, int32_t y) { return (void)x, (void)y, false; }
    [[nodiscard]] virtual bool onPointerRelease(int32_t x, int32_t y) { return (void)x, (void)y, false; }
};

// The pointer side of a view: the stage the pointer dispatch works on, the pointer state with the
// mouse, touch and gesture dispatch over it, the input listeners, and the entries' own state (the
// last pointer position and the press that still waits for its release).
class ViewPointerInput {
public:
    ViewPointerInput(pelgc::GC& gc, PointerStage& stage);

    [[nodiscard]] PointerStage& stage() const { return stage_; }
    [[nodiscard]] MouseDispatch& mouse() { return mouse_; }
    [[nodiscard]] TouchDispatch& touch() { return touch_; }

    void addListener(PointerInputListener* listener) { listeners_.push_back(listener); }
    void removeListener(PointerInputListener* listener);
    // Whether a listener consumed the occurrence; listeners are asked in registration order.
    [[nodiscard]] bool listenerConsumes(PointerOccurrence occurrence, int32_t x, int32_t y) const;

    // Starts dragging node from the last pointer position (see PointerDrag::start).
    void startDrag(SObject* node, bool lockCenter, bool hasBounds, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Ends the drag with the drop target under the last pointer position.
    void stopDrag();
    // Moves the dragged node after the pointer and updates its drop target; false when no drag is
    // active.
    bool updateDrag(SPOINT& pointer);
    // The drag of a live touch point, started from the touch's position (nothing for an unknown touch
    // point); its update is false when the touch point drags nothing.
    void startTouchDrag(uint32_t touchPointID, SObject* node, bool lockCenter, bool hasBounds, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2);
    void stopTouchDrag(uint32_t touchPointID);
    bool updateTouchDrag(uint32_t touchPointID, SPOINT point);

    // The button under the pointer (mouse tracker below version 9, pointer tracker from 9), or null
    // when there is none or it was torn down.
    [[nodiscard]] SObject* trackedButton(int32_t contentVersion) const;

    PointerState state;
    // The buttons under the pointer channels; null when the stage tracks no buttons.
    std::unique_ptr<ButtonTracker> buttons;
    // The cursor the text field under the pointer wants: 0 none, 1 link (hand), 2 text (i-beam).
    int32_t focusState = 0;
    // A cursor the content forces (0: none), and the content's hidden mouse.
    int32_t cursorOverride = 0;
    bool mouseHidden = false;
    // The object whose useHandCursor was last read, and its answer.
    WeakNode handCursorObject;
    bool handCursorAnswer = true;
    // The edit-text field last under the pointer, whose link may show its hover or active style.
    WeakNode linkStyledField;
    // The last pointer position (device pixels).
    SPOINT pointerPosition;
    // A press was delivered and its release is still due.
    bool pointerPressed = false;
    // The press state handed to button tracking on moves.
    bool trackingPressed = false;

private:
    PointerStage& stage_;
    MouseDispatch mouse_;
    TouchDispatch touch_;
    std::vector<PointerInputListener*> listeners_;
};

}  // namespace lumio
