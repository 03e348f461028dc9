// The view's pointer, touch and gesture entries: each refuses input the player may not take now,
// keeps the pointer position and the press that waits for its release, and hands the occurrence to
// the mouse, touch or gesture dispatch.
#include "base/geom/RectOps.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SaturatingConversion.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerEntry.h"
#include "player/core/ProcessGlobals.h"
#include "api/events/InputRecords.h"
#include "player/movie/ClipActions.h"
#include "player/view/FocusHost.h"
#include "player/view/PointerStage.h"
#include "player/view/StageFocus.h"
#include "player/view/View.h"
#include "player/view/ViewPointerInput.h"

namespace lumio {

namespace {

// From this version legacy clips hear pointer moves outside the view too, while the pointer is down.
constexpr int32_t kLegacyMovesOutsideTheViewVersion = 6;

}  // namespace

void View::setPointerStage(PointerStage* stage) {
    pointerInput_.reset();
    if (stage != nullptr) pointerInput_ = std::make_unique<ViewPointerInput>(player_.heap(), *stage);
}

void View::resetPointerState() {
    if (pointerInput_) pointerInput_->state.clearReferences();
}

bool View::handleMouseMove(int32_t x, int32_t y, bool force, bool locked) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    // Listeners first, then the refusals.
    if (input.listenerConsumes(PointerOccurrence::Move, x, y)) return false;
    if (stage.paused() || stage.suspended() || stage.quitPending()) return false;
    // A move to the same point means nothing unless the caller forces it (before a press).
    const SPOINT point{x, y};
    if (!force && point == input.pointerPosition) return false;
    if (!stage.rootMovieStarted()) return false;
    input.pointerPosition = point;
    // A drag follows a pointer inside the view (edges included); legacy clips hear the move there, and
    // from version 6 wherever a pressed pointer goes.
    SRECT viewRect;
    getViewRect(viewRect);
    const bool insideView = rectContains(viewRect, x, y);
    if (insideView || (stage.contentVersion() >= kLegacyMovesOutsideTheViewVersion && player_.pointerState >= 1)) {
        // The clips' actions allocate in the collected heap and may abort: they run inside an entry.
        PlayerEntry entry(&player_);
        (void)entry.run([&] { (void)stage.sendLegacyClipEvent(clipEventMask(ClipEvent::MouseMove)); });
    }
    bool handled = false;
    if (insideView) {
        SPOINT dragPoint = point;
        handled = input.updateDrag(dragPoint);
    }
    handled = trackButtonPoint(x, y, input.trackingPressed, 0) || handled;
    // A press held on the focused text field drags its selection.
    if (input.trackingPressed) {
        if (SObject* field = pressedTextField(input)) stage.dragTextField(*field, x, y);
    }
    const PointerKind kind = locked ? PointerKind::LockedMove : PointerKind::Move;
    return input.mouse().dispatch(static_cast<uint32_t>(kind), x, y, 0) || handled;
}

bool View::handleMouseDown(int32_t x, int32_t y, int32_t clickCount) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    bool handled = false;
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (stage.quitPending() || input.listenerConsumes(PointerOccurrence::Press, x, y) || stage.paused()) return;
        // A locked mouse presses at the origin: every pointer event then goes to the stage.
        const bool locked = isMouseLocked();
        if (stage.suspended()) return;
        const SPOINT at = locked ? SPOINT{0, 0} : SPOINT{x, y};
        // A native view over the stage takes the presses on it, and their releases with them.
        if (!locked && stage.rootMovieStarted() && pressStageOverlay(x, y)) {
            handled = true;
            return;
        }
        input.pointerPressed = true;
        input.trackingPressed = true;
        if (stage.rootMovieStarted()) {
            const bool legacy = stage.sendLegacyClipEvent(clipEventMask(ClipEvent::MouseDown));
            const bool tracked = trackButtonPoint(at.x, at.y, true, clickCount);
            handled = input.mouse().dispatch(static_cast<uint32_t>(PointerKind::Press), at.x, at.y, clickCount) ||
                      tracked || legacy;
            pressMovesFocus(input, at, clickCount);
        }
        player_.globals().globalPointerPressed = true;
    });
    return handled;
}

SObject* View::pressedTextField(ViewPointerInput& input) {
    StageFocus* focus = stageFocus();
    SObject* pressed = input.state.pressTarget.get();
    if (focus == nullptr || pressed == nullptr || focus->keyboardFocus() != pressed) return nullptr;
    return input.stage().isEditText(*pressed) ? pressed : nullptr;
}

void View::pressMovesFocus(ViewPointerInput& input, const SPOINT& at, int32_t clickCount) {
    // The pressed object takes the keyboard focus; a press on the bare stage clears it. A text field
    // that has the focus after the press takes the press point for its caret.
    StageFocus* focus = stageFocus();
    if (focus == nullptr) return;
    PointerStage& stage = input.stage();
    // The focused field's marked text is committed before a press elsewhere takes the focus away (its
    // "textInput" runs script, so the pressed object is read after it).
    if (SObject* focused = focus->keyboardFocus();
        focused != nullptr && focused != input.state.pressTarget.get() && stage.isEditText(*focused)) {
        stage.pressBesideTextField(*focused);
    }
    SObject* pressed = input.state.pressTarget.get();
    focus->setFocus(pressed == stage.root() ? nullptr : pressed, true, FocusReason::Pointer);
    if (pressed != nullptr && focus->keyboardFocus() == pressed && stage.isEditText(*pressed)) {
        stage.pressTextField(*pressed, at.x, at.y, clickCount);
    }
}

bool View::handleMouseUp(int32_t x, int32_t y, int32_t clickCount) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    if (stage.quitPending()) return false;
    bool handled = false;
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (input.listenerConsumes(PointerOccurrence::Release, x, y) || stage.paused()) return;
        const bool locked = isMouseLocked();
        auto release = [&]() -> bool {
            // Only a release whose press was delivered counts.
            if (!input.pointerPressed) return false;
            input.pointerPressed = false;
            input.trackingPressed = false;
            if (!stage.rootMovieStarted()) return false;
            player_.userInitiated = true;
            (void)stage.sendLegacyClipEvent(clipEventMask(ClipEvent::MouseUp));
            const SPOINT at = locked ? SPOINT{0, 0} : SPOINT{x, y};
            SPOINT dragPoint = at;
            (void)input.updateDrag(dragPoint);
            if (SObject* pressedField = pressedTextField(input)) stage.releaseTextField(*pressedField, at.x, at.y);
            const bool tracked = trackButtonPoint(at.x, at.y, false, clickCount);
            const bool dispatched =
                input.mouse().dispatch(static_cast<uint32_t>(PointerKind::Release), at.x, at.y, clickCount);
            // A release on the focused text field asks the host for the soft keyboard over it.
            StageFocus* focus = stageFocus();
            SObject* field = focus != nullptr ? focus->keyboardFocus() : nullptr;
            if (field != nullptr && stage.isEditText(*field) && stage.hitTest(at.x, at.y) == field) {
                (void)requestSoftKeyboard(true);
            }
            player_.userInitiated = false;
            return dispatched || tracked;
        };
        handled = release();
        // The press is over for text fields and focus changes once the release ends.
        player_.globals().globalPointerPressed = false;
    });
    return handled;
}

bool View::handleDoubleClick(int32_t x, int32_t y, int32_t clickCount) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    bool handled = false;
    PlayerEntry entry(&player_);
    (void)entry.run([&] {
        if (stage.quitPending() || stage.paused()) return;
        player_.globals().globalPointerPressed = false;
        if (!stage.rootMovieStarted() || clickCount != 2) return;
        player_.userInitiated = true;
        // A double click on the focused text field selects the word under it. It only presses: a
        // release here would activate a link under the point once more.
        StageFocus* focus = stageFocus();
        SObject* field = focus != nullptr ? focus->keyboardFocus() : nullptr;
        if (field != nullptr && stage.isEditText(*field) && stage.hitTest(x, y) == field) {
            stage.pressTextField(*field, x, y, 2);
        }
        handled = input.mouse().dispatch(static_cast<uint32_t>(PointerKind::DoubleClick), x, y, 2);
        player_.userInitiated = false;
    });
    return handled;
}

bool View::recheckPointer() {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    const SPOINT at = input.pointerPosition;
    const bool tracked = trackButtonPoint(at.x, at.y, player_.pointerState == 1, 0);
    return input.mouse().dispatch(static_cast<uint32_t>(PointerKind::Recheck), at.x, at.y, 0) || tracked;
}

void View::autoScrollPressedTextField() {
    if (!pointerInput_ || !pointerInput_->trackingPressed) return;
    if (SObject* field = pressedTextField(*pointerInput_)) pointerInput_->stage().autoScrollTextField(*field);
}

bool View::handleTouch(TouchRecord& record) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    // A record without a phase, or a stage where nobody listens for touches, is ignored entirely.
    if ((record.phase & kTouchPhaseMask) == 0 || !stage.hasTouchListeners()) return false;
    if (stage.paused() || (record.phase == kTouchMove && stage.suspended()) || stage.quitPending() ||
        !stage.rootMovieStarted()) {
        return false;
    }
    // A touch point's drag follows its moves inside the view, and its end while a mouse drag runs.
    bool handled = false;
    const SPOINT at{saturatingTruncate(record.stageX), saturatingTruncate(record.stageY)};
    if ((record.phase & kTouchEnd) != 0 && input.state.drag.active()) {
        (void)input.updateTouchDrag(record.touchPointID, at);
    }
    if (record.phase == kTouchMove) {
        SRECT viewRect;
        getViewRect(viewRect);
        if (rectContains(viewRect, at.x, at.y)) {
            handled = input.updateTouchDrag(record.touchPointID, at);
        }
    }
    return input.touch().dispatchTouch(record) || handled;
}

bool View::handleGesture(const GestureRecord& record) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    if (!stage.hasGestureListeners() || stage.quitPending() || stage.paused() || !stage.rootMovieStarted()) {
        return false;
    }
    return input.touch().dispatchGesture(record);
}

}  // namespace lumio
