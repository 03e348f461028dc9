#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "player/view/PointerStage.h"

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

namespace classic {
class FieldTextInput;
}

class CorePlayer;

// What the pointer stage asks of the stage window: the hit test, the tree's root, the device matrix
// and the node questions that belong to the display list and the text fields.
class PointerGeometry {
public:
    virtual ~PointerGeometry() = default;
    // The node that takes the pointer at a view point (pixels), or null.
    [[nodiscard]] virtual SObject* hitTest(int32_t x, int32_t y) = 0;
    [[nodiscard]] virtual SObject* root() = 0;
    // Stage twips to view pixels.
    [[nodiscard]] virtual MATRIX deviceMatrix() = 0;
    [[nodiscard]] virtual bool isOnDisplayList(SObject& node) = 0;
    // An edit-text field whose pointer events are its own.
    [[nodiscard]] virtual bool blocksPointerEvents(SObject& node) { return (void)node, false; }
    // The legacy "trackAsMenu" property (a button character's track-as-menu flag by default).
    [[nodiscard]] virtual bool trackAsMenu(SObject& node) { return (void)node, false; }
    // The stage's counts of touch (and proximity) listeners and of gesture listeners.
    [[nodiscard]] virtual int32_t touchListenerCount() { return 0; }
    [[nodiscard]] virtual int32_t gestureListenerCount() { return 0; }
    // The platform's text input editing a field, which presses on text fields reach (none by default).
    [[nodiscard]] virtual classic::FieldTextInput* fieldTextInput() { return nullptr; }
};

// The pointer stage of a player's display tree: the player's state and clock, the window's geometry,
// and the events raised through the event model on the script objects of the nodes, with local
// coordinates through the nodes' matrices. Without a player (a core that runs no movie) the stage
// is never paused or suspended, its content is of the latest version and its clock stands at 0.
class ScriptPointerStage final : public PointerStage {
public:
    // buttons: the button machinery of the stage, or null when it tracks no buttons.
    ScriptPointerStage(CorePlayer* player, PointerGeometry& geometry, ButtonTrackingHost* buttons = nullptr)
        : player_(player), geometry_(geometry), buttons_(buttons) {}

    bool paused() override;
    int32_t contentVersion() override;
    int32_t nowMs() override;
    bool quitPending() override;
    bool suspended() override;
    bool rootMovieStarted() override;
    bool sendLegacyClipEvent(uint32_t event) override;

    SObject* hitTest(int32_t x, int32_t y) override { return geometry_.hitTest(x, y); }
    SObject* root() override { return geometry_.root(); }
    MATRIX deviceMatrix() override { return geometry_.deviceMatrix(); }
    bool blocksPointerEvents(SObject& node) override { return geometry_.blocksPointerEvents(node); }
    bool hasScriptObject(SObject& node) override { return dispatcherOf(node) != nullptr; }
    bool isOnDisplayList(SObject& node) override { return geometry_.isOnDisplayList(node); }
    bool doubleClickEnabled(SObject& node) override;
    bool trackAsMenu(SObject& node) override { return geometry_.trackAsMenu(node); }
    // Button characters of both script generations and script objects in button mode.
    bool actsAsButton(SObject& node) override;
    bool useHandCursor(SObject& node) override;
    bool hasTouchListeners() override { return geometry_.touchListenerCount() > 0; }
    bool hasGestureListeners() override { return geometry_.gestureListenerCount() > 0; }
    ButtonTrackingHost* buttonHost() override { return buttons_; }
    bool isEditText(SObject& node) override;
    void pressTextField(SObject& field, int32_t x, int32_t y, int32_t clickCount) override;
    void pressBesideTextField(SObject& field) override;
    void dragTextField(SObject& field, int32_t x, int32_t y) override;
    void releaseTextField(SObject& field, int32_t x, int32_t y) override;
    void autoScrollTextField(SObject& field) override;
    void styleTextFieldLink(SObject& field, bool over, int32_t x, int32_t y, bool pressed) override;

    DispatchOutcome dispatchMouse(SObject& target, const MouseEventRequest& request) override;
    DispatchOutcome dispatchTouch(SObject& target, PointerEventType type, bool bubbles, TouchRecord& record,
                                  SObject* related) override;
    DispatchOutcome dispatchGesture(SObject& target, const GestureRecord& record) override;

    // The dispatcher behind a node's script object, or null.
    [[nodiscard]] static vexcore::EventDispatcherObject* dispatcherOf(const SObject& node);

private:
    CorePlayer* player_;
    PointerGeometry& geometry_;
    ButtonTrackingHost* buttons_;
};

}  // namespace lumio
