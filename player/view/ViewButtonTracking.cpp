// The view's per-point step for the button machinery and the text-field cursor, and the cursor the
// host should show.
#include "display/buttons/ButtonTracker.h"
#include "base/geom/SPOINT.h"
#include "player/core/CorePlayer.h"
#include "player/view/PointerStage.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewPointerInput.h"

namespace lumio {

namespace {

// Content below this version marks a pointer outside the stage instead of storing it.
constexpr int32_t kPointerOutsideVersion = 6;
// The button channel of pointer tracking (the pointer tracker from version 9, else the mouse tracker).
constexpr int kPointerChannel = 1;

// The cursor kinds.
constexpr int32_t kCursorHidden = 0;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorHand = 2;
constexpr int32_t kCursorPan = 3;
constexpr int32_t kCursorText = 4;

// The text-field cursors of the focus state.
constexpr int32_t kFocusLinkCursor = 1;
constexpr int32_t kFocusTextCursor = 2;

}  // namespace

bool View::trackButtonPoint(int32_t x, int32_t y, bool pressed, int32_t /*clickCount*/) {
    if (!pointerInput_) return false;
    ViewPointerInput& input = *pointerInput_;
    PointerStage& stage = input.stage();
    if (stage.paused()) return false;

    // An edit-text field takes the point itself and wants the text cursor; it is no button candidate.
    SObject* candidate = stage.hitTest(x, y);
    SObject* field = candidate != nullptr && stage.isEditText(*candidate) ? candidate : nullptr;
    if (field != nullptr) {
        input.focusState = kFocusTextCursor;
        candidate = nullptr;
    } else {
        input.focusState = 0;
    }
    // The link under the pointer takes its hover or active style; a field the pointer left loses it.
    if (SObject* previous = input.linkStyledField.get(); previous != nullptr && previous != field) {
        stage.styleTextFieldLink(*previous, false, x, y, pressed);
    }
    if (field != nullptr) {
        stage.styleTextFieldLink(*field, true, x, y, pressed);
        input.linkStyledField.set(input.state.heap(), field);
    } else {
        input.linkStyledField.clear();
    }

    // The button under the pointer takes its transition; the cursor follows when the host shows one.
    bool changed = false;
    if (input.buttons && input.buttons->update(candidate, pressed, kPointerChannel)) {
        changed = true;
        if (cursorShown()) (void)computeCursor();
    }

    // Old content marks a pointer off the stage and keeps the last position.
    if (stage.contentVersion() < kPointerOutsideVersion && !stage.onStage(x, y)) {
        player_.pointerState = -1;
        return changed;
    }
    player_.pointerState = pressed ? 1 : 0;
    input.pointerPosition = SPOINT{x, y};
    return changed;
}

int32_t View::computeCursor() {
    const bool locked = isMouseLocked();
    int32_t kind = locked ? kCursorHidden : kCursorArrow;
    if (pointerInput_) {
        ViewPointerInput& input = *pointerInput_;
        PointerStage& stage = input.stage();
        if (input.mouseHidden || locked) {
            kind = kCursorHidden;
        } else if (input.cursorOverride != 0) {
            kind = input.cursorOverride;
        } else if (SObject* button = input.trackedButton(stage.contentVersion()); button == nullptr) {
            kind = stage.hasPanWindow() ? kCursorPan : kCursorArrow;
            input.handCursorObject.clear();
        } else if (stage.actsAsButton(*button)) {
            // The answer is read again only when the tracked object changes.
            if (input.handCursorObject.get() != button) {
                input.handCursorObject.set(input.state.heap(), button);
                input.handCursorAnswer = stage.useHandCursor(*button);
            }
            kind = input.handCursorAnswer ? kCursorHand : kCursorArrow;
        }
        // The text field under the pointer wins.
        if (kind != kCursorHidden && input.focusState == kFocusLinkCursor) kind = kCursorHand;
        if (kind != kCursorHidden && input.focusState == kFocusTextCursor) {
            kind = isFullScreen() && !isFullScreenInteractive() ? kCursorArrow : kCursorText;
        }
    }
    setCursorKind(kind);
    return kind;
}

bool View::cursorShown() {
    // A locked mouse shows none, and the host of this platform shows no cursor at all.
    return false;
}

}  // namespace lumio
