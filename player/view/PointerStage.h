#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "player/view/PointerEventType.h"

namespace lumio {

class ButtonTrackingHost;
class SObject;
struct GestureRecord;
struct TouchRecord;

// One mouse event to raise on a node's script object. The point is the pointer's position in
// device pixels; the stage turns it into the target's local coordinates.
struct MouseEventRequest {
    PointerEventType type = PointerEventType::MouseMove;
    bool bubbles = true;
    // The node whose script object is the event's related object, or null.
    SObject* related = nullptr;
    int32_t clickCount = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The movement values are the raw x and y (a locked pointer's moves).
    bool movement = false;
};

// What a dispatch call did: whether an event was created and ran through a script object's chain,
// and whether a listener prevented its default.
struct DispatchOutcome {
    bool dispatched = false;
    bool prevented = false;
};

// What the pointer, touch and gesture dispatch asks of one stage, its player and the script objects
// of its nodes. The view implements it over its display list and the event model; tests use a
// recording double. Node points are device pixels of the view.
class PointerStage {
public:
    virtual ~PointerStage() = default;

    // ---- The player --------------------------------------------------------------------------------
    [[nodiscard]] virtual bool paused() = 0;
    // The content version that gates version-dependent behaviour.
    [[nodiscard]] virtual int32_t contentVersion() = 0;
    // The player's millisecond clock.
    [[nodiscard]] virtual int32_t nowMs() = 0;
    // A quit is pending (the first positive answer also sends the quit command).
    [[nodiscard]] virtual bool quitPending() { return false; }
    [[nodiscard]] virtual bool suspended() { return false; }
    // The root movie has its first frame: input is ignored before.
    [[nodiscard]] virtual bool rootMovieStarted() { return true; }

    // ---- The stage's nodes -------------------------------------------------------------------------
    // The node that takes the pointer at a point, or null.
    [[nodiscard]] virtual SObject* hitTest(int32_t x, int32_t y) = 0;
    [[nodiscard]] virtual SObject* root() = 0;
    // Stage twips to device pixels of the view.
    [[nodiscard]] virtual MATRIX deviceMatrix() {
        MATRIX twipsToPixels;
        twipsToPixels.form = MATRIX::kFloatForm;
        twipsToPixels.setValues(0, 0, 0.05, 0, 0, 0.05);
        return twipsToPixels;
    }
    // An edit-text field that takes no pointer events (its events are its own).
    [[nodiscard]] virtual bool blocksPointerEvents(SObject& node) = 0;
    [[nodiscard]] virtual bool hasScriptObject(SObject& node) = 0;
    // Whether the node is still on a stage's display list.
    [[nodiscard]] virtual bool isOnDisplayList(SObject& node) = 0;
    // The script object's doubleClickEnabled.
    [[nodiscard]] virtual bool doubleClickEnabled(SObject& node) = 0;
    // The legacy "trackAsMenu" property.
    [[nodiscard]] virtual bool trackAsMenu(SObject& node) = 0;
    // Whether an object on the stage listens for touch (or proximity) events, or for gestures.
    [[nodiscard]] virtual bool hasTouchListeners() { return true; }
    [[nodiscard]] virtual bool hasGestureListeners() { return true; }

    // ---- Buttons and cursor ------------------------------------------------------------------------
    // The button machinery's questions, or null when the stage tracks no buttons.
    [[nodiscard]] virtual ButtonTrackingHost* buttonHost() { return nullptr; }
    // An edit-text field: its pointer rules are its own and it is no button candidate.
    [[nodiscard]] virtual bool isEditText(SObject& node) { return (void)node, false; }
    // A press at a view point on an edit-text field that has the focus: a selectable field puts its
    // caret at the character edge nearest the point (one click), selects the word there (two) or
    // its paragraph (three). Moves while the press is held drag the selection; the release ends it.
    virtual void pressTextField(SObject& field, int32_t x, int32_t y, int32_t clickCount) {
        (void)field, (void)x, (void)y, (void)clickCount;
    }
    // A press elsewhere while the edit-text field has the focus, before the focus moves: marked text the
    // platform's input composes in the field is committed.
    virtual void pressBesideTextField(SObject& field) { (void)field; }
    virtual void dragTextField(SObject& field, int32_t x, int32_t y) { (void)field, (void)x, (void)y; }
    virtual void releaseTextField(SObject& field, int32_t x, int32_t y) { (void)field, (void)x, (void)y; }
    // Once a frame while the press is held: a drag selection whose pointer left the field scrolls it.
    virtual void autoScrollTextField(SObject& field) { (void)field; }
    // The pointer at a view point over an edit-text field (over false: it left the field): the link
    // under it takes its hover style, or its active style while pressed.
    virtual void styleTextFieldLink(SObject& field, bool over, int32_t x, int32_t y, bool pressed) {
        (void)field, (void)over, (void)x, (void)y, (void)pressed;
    }
    // Whether the node shows the hand cursor: a button character, a sprite in button mode, or (in a
    // movie of version-3 script code) a node inside a sprite in button mode.
    [[nodiscard]] virtual bool actsAsButton(SObject& node) { return (void)node, false; }
    // The legacy "useHandCursor" property (true by default).
    [[nodiscard]] virtual bool useHandCursor(SObject& node) { return (void)node, true; }
    // The stage has a pan window (a stage larger than the view).
    [[nodiscard]] virtual bool hasPanWindow() { return false; }
    // Sends a legacy clip event (mouse move, down or up) to every clip of the legacy content; true
    // when a clip queued actions. None by default: no legacy content.
    virtual bool sendLegacyClipEvent(uint32_t event) { return (void)event, false; }
    // Whether a view point lies on the stage (old content marks the pointer outside otherwise).
    [[nodiscard]] virtual bool onStage(int32_t x, int32_t y) { return (void)x, (void)y, true; }

    // ---- Events on the node's script object ------------------------------------------------------
    // None of these events is cancelable.
    virtual DispatchOutcome dispatchMouse(SObject& target, const MouseEventRequest& request) = 0;
    virtual DispatchOutcome dispatchTouch(SObject& target, PointerEventType type, bool bubbles,
                                          TouchRecord& record, SObject* related) = 0;
    // One event per phase of the record, bubbling.
    virtual DispatchOutcome dispatchGesture(SObject& target, const GestureRecord& record) = 0;
};

}  // namespace lumio
