/*
 * Takes one pointer occurrence, finds its target by hit test and raises the script mouse events
 * that follow from it. Presses store their target in the shared PointerState, and a later release
 * compares its own target with that one to decide between a plain mouse up and a click. Moves,
 * rechecks and leaves compare the object under the pointer with the stored over target and raise
 * the out and over events between the two. Events go out through one helper, which skips nodes
 * without a script object and records whether anything was dispatched.
 */
#include "player/view/MouseDispatch.h"

#include "display/list/SObject.h"
#include "player/core/ClockTime.h"
#include "player/view/PointerStage.h"
#include "player/view/PointerState.h"
#include "player/view/RollChain.h"

namespace lumio {

namespace {

// Content below this version rolls over and out in the reverse order.
constexpr int32_t kRollOrderVersion = 10;
// From this version a release away from the pressed object tells that object.
constexpr int32_t kReleaseOutsideVersion = 16;

}  // namespace

bool MouseDispatch::hasObject(SObject* node) const { return node != nullptr && stage_.hasScriptObject(*node); }

int32_t MouseDispatch::elapsedSince(int32_t then) const { return clockDifference(stage_.nowMs(), then); }

bool MouseDispatch::fire(SObject* node, PointerEventType type, const Occurrence& occurrence, SObject* related,
                         int32_t count, bool movement) {
    if (!hasObject(node)) return false;
    MouseEventRequest request;
    request.type = type;
    // rollTransitions raises these two on each entry of a chain in turn; if they bubbled as well,
    // an ancestor would hear the same transition more than once.
    request.bubbles = type != PointerEventType::RollOver && type != PointerEventType::RollOut;
    request.related = related;
    request.clickCount = count;
    request.x = occurrence.x;
    request.y = occurrence.y;
    request.movement = movement;
    const DispatchOutcome outcome = stage_.dispatchMouse(*node, request);
    // Gathers over all events of one dispatch call, so a later event that reaches nobody does not
    // undo an earlier one that did.
    dispatched_ = dispatched_ || outcome.dispatched;
    return outcome.prevented;
}

bool MouseDispatch::dispatch(uint32_t kind, int32_t x, int32_t y, int32_t clickCount, bool* pressResult) {
    if (pressResult != nullptr) *pressResult = false;
    // Checked on the raw number before the cast, so the switch below sees only declared kinds.
    if (kind < static_cast<uint32_t>(PointerKind::Move) || kind > static_cast<uint32_t>(PointerKind::LockedMove)) {
        return false;
    }
    if (stage_.paused()) return false;
    dispatched_ = false;

    // The target: the node under the pointer, or the stage root (always the root when the pointer
    // left the stage). An edit-text field that keeps its pointer events ends the call.
    Occurrence occurrence{static_cast<PointerKind>(kind), x, y, nullptr, nullptr, clickCount};
    if (occurrence.kind != PointerKind::Leave) {
        occurrence.hit = stage_.hitTest(x, y);
        // Returns before any state changes: a press on such a field leaves the earlier press
        // target in place.
        if (occurrence.hit != nullptr && stage_.blocksPointerEvents(*occurrence.hit)) return false;
    }
    occurrence.target = occurrence.hit != nullptr ? occurrence.hit : stage_.root();

    bool pressPrevented = false;
    switch (occurrence.kind) {
    case PointerKind::Press:
        state_.set(state_.pressTarget, occurrence.target);
        pressPrevented = fire(occurrence.target, PointerEventType::MouseDown, occurrence, nullptr, clickCount);
        break;
    case PointerKind::Release:
        release(occurrence);
        break;
    case PointerKind::RightPress:
    case PointerKind::MiddlePress:
        pressPrevented = sidePress(occurrence, occurrence.kind == PointerKind::MiddlePress);
        break;
    case PointerKind::RightRelease:
    case PointerKind::MiddleRelease:
        sideRelease(occurrence, occurrence.kind == PointerKind::MiddleRelease);
        break;
    case PointerKind::DoubleClick:
        (void)fire(occurrence.target, PointerEventType::DoubleClick, occurrence, nullptr, 2);
        // Forgets the pair just completed, so the next timed release on the same object counts as
        // a first click, not a second.
        state_.doubleClickTime = 0;
        state_.clickTarget.clear();
        break;
    case PointerKind::Move:
    case PointerKind::Recheck:
    case PointerKind::Leave:
    case PointerKind::LockedMove:
        moveAndRoll(occurrence);
        break;
    }
    if (pressResult != nullptr) *pressResult = pressPrevented;
    return dispatched_;
}

// Works out the click count first, since mouse up carries it, then raises mouse up, release
// outside and click in that order. The earlier press and click targets are read at the top because
// the count detection below already overwrites the click target.
void MouseDispatch::release(const Occurrence& occurrence) {
    SObject* p = occurrence.target;
    SObject* t = state_.pressTarget.get();
    SObject* v = state_.clickTarget.get();
    const bool same = p == t;
    // An object tracked as a menu is clicked by a release over it even when the press began
    // elsewhere.
    const bool menuHit = occurrence.hit != nullptr && occurrence.hit == p && stage_.trackAsMenu(*occurrence.hit);
    const bool clicks = p != nullptr && (same || menuHit);

    // The click count: detected by time, or the caller's count kept only where it can stand.
    int32_t count = occurrence.clickCount;
    if (count == -1) {
        count = 0;
        if (!clicks) {
            state_.doubleClickTime = 0;
            state_.clickTarget.clear();
        } else if (p != v) {
            // Starts the window. With double clicks enabled, releases on one object at 1000 and
            // 1400 are 400 ms apart, within 499, so the second gets count 2; at 1000 and 1500 the
            // second only starts a new window.
            state_.doubleClickTime = stage_.nowMs();
            state_.set(state_.clickTarget, p);
        } else if (elapsedSince(state_.doubleClickTime) <= kDoubleClickWindowMs && v != nullptr &&
                   stage_.doubleClickEnabled(*v)) {
            state_.doubleClickTime = 0;
            state_.clickTarget.clear();
            count = 2;
        } else {
            state_.doubleClickTime = stage_.nowMs();
        }
    } else if (p == nullptr || (count < 2 && count != 0) || (count >= 2 && (p != t || p != v))) {
        // A caller's 0 stands on any target, and 2 or more stands only when press, release and
        // previous click share one object. Otherwise the count is worked out afresh: a 2 whose
        // previous click was on another object becomes 1, or 0 if the press was elsewhere too.
        count = p != nullptr && same ? 1 : 0;
    }

    (void)fire(occurrence.target, PointerEventType::MouseUp, occurrence, nullptr, count);
    if (stage_.contentVersion() >= kReleaseOutsideVersion && hasObject(t) && t != occurrence.target) {
        (void)fire(t, PointerEventType::ReleaseOutside, occurrence, nullptr, 0);
    }
    if (clicks && hasObject(occurrence.target)) {
        // Only a count of exactly 2 makes a double click, which then replaces the click; a
        // caller's 3 gives a plain click.
        const bool doubled = count == 2 && stage_.doubleClickEnabled(*p);
        (void)fire(occurrence.target, doubled ? PointerEventType::DoubleClick : PointerEventType::Click, occurrence,
                   nullptr, 0);
        // Set again even after a double click cleared it, since a caller's count of 2 or more on
        // the next release is checked against it.
        state_.set(state_.clickTarget, p);
    }
    state_.pressTarget.clear();
}

bool MouseDispatch::sidePress(const Occurrence& occurrence, bool middle) {
    WeakNode& pressTarget = middle ? state_.middlePressTarget : state_.rightPressTarget;
    WeakNode& clickTarget = middle ? state_.middleClickTarget : state_.rightClickTarget;
    SObject* target = occurrence.target;
    bool prevented = false;
    if (hasObject(target)) {
        int32_t count = occurrence.clickCount;
        // A repeat count is believed only on the object last clicked with this button. A press
        // with count 2 on another object goes out as 1, and the old click target is dropped.
        if (count >= 2 && target != clickTarget.get()) {
            clickTarget.clear();
            count = 1;
        }
        if (!middle) state_.set(pressTarget, target);
        prevented = fire(target, middle ? PointerEventType::MiddleMouseDown : PointerEventType::RightMouseDown,
                         occurrence, nullptr, count);
    }
    // The middle press is remembered even on a target without a script object.
    if (middle) state_.set(pressTarget, target);
    return prevented;
}

void MouseDispatch::sideRelease(const Occurrence& occurrence, bool middle) {
    WeakNode& pressTarget = middle ? state_.middlePressTarget : state_.rightPressTarget;
    WeakNode& clickTarget = middle ? state_.middleClickTarget : state_.rightClickTarget;
    SObject* p = occurrence.target;
    SObject* t = pressTarget.get();
    SObject* u = clickTarget.get();
    int32_t count = occurrence.clickCount;
    // The same count rule as in release, but with no detection by time: a count of -1 becomes 1
    // over the pressed object and 0 elsewhere.
    if (p == nullptr || (count < 2 && count != 0) || (count >= 2 && (p != t || p != u))) {
        count = p != nullptr && p == t ? 1 : 0;
    }
    if (hasObject(p)) {
        (void)fire(p, middle ? PointerEventType::MiddleMouseUp : PointerEventType::RightMouseUp, occurrence, nullptr,
                   count);
        if (p == t) {
            (void)fire(p, middle ? PointerEventType::MiddleClick : PointerEventType::RightClick, occurrence, nullptr, 0);
            state_.set(clickTarget, p);
        }
    }
    if (middle) pressTarget.clear();
}

void MouseDispatch::moveAndRoll(const Occurrence& occurrence) {
    // A click older than the expiry closes the double-click window.
    if (state_.doubleClickTime != 0 && state_.clickTarget.get() != nullptr &&
        elapsedSince(state_.doubleClickTime) > kClickExpiryMs) {
        // Rechecks and leaves get here too, so the window can close without a move: after a click
        // at 1000, a recheck at 1501 closes it and one at 1500 does not.
        state_.doubleClickTime = 0;
        state_.clickTarget.clear();
    }
    // Any move ends the double-click window.
    if (occurrence.kind == PointerKind::Move || occurrence.kind == PointerKind::LockedMove) {
        (void)fire(occurrence.target, PointerEventType::MouseMove, occurrence, nullptr, 0,
                   occurrence.kind == PointerKind::LockedMove);
        // The click target stays, so a caller's count of 2 can still stand after a small move;
        // only detection by time starts over.
        state_.doubleClickTime = 0;
    }
    rollTransitions(occurrence);
}

// Compares the object now under the pointer with the stored over target. Nothing is raised when
// they are the same; otherwise the old object's out events come before the new one's over events.
void MouseDispatch::rollTransitions(const Occurrence& occurrence) {
    std::vector<SObject*>& newChain = state_.newChain;
    std::vector<SObject*>& oldChain = state_.oldChain;
    buildRollChain(stage_, occurrence.target, newChain);
    // The old chain: the over object's own while it is still on a stage, else the one saved when it
    // left.
    oldChain.clear();
    SObject* over = state_.overTarget.get();
    if (hasObject(over) && stage_.isOnDisplayList(*over)) {
        buildRollChain(stage_, over, oldChain);
        state_.dropSavedOverChain();
    } else {
        state_.takeSavedOverChain(oldChain);
    }
    // Done before any event goes out, so the loops below cover only the entries this leaves in
    // each chain.
    dropCommonTail(newChain, oldChain);

    // From version 10 on, chains are walked front to back throughout. Below it two walks are
    // reversed: the roll out when the pointer leaves for nothing, and the roll over when it passes
    // from one object to another. Old entries a, b then hear b before a.
    const bool forwardOld = stage_.contentVersion() >= kRollOrderVersion;
    // The hit, not the target: over bare stage the target is the root, but the pointer counts as
    // over nothing and the old object gets its out events.
    SObject* n = occurrence.kind == PointerKind::Leave ? nullptr : occurrence.hit;
    SObject* h = state_.overTarget.get();
    auto rollOut = [&](SObject* related, bool forward) {
        for (std::size_t i = 0; i < oldChain.size(); ++i) {
            SObject* entry = oldChain[forward ? i : oldChain.size() - 1 - i];
            (void)fire(entry, PointerEventType::RollOut, occurrence, related, 0);
        }
    };
    auto rollOver = [&](SObject* related, bool forward) {
        for (std::size_t i = 0; i < newChain.size(); ++i) {
            SObject* entry = newChain[forward ? i : newChain.size() - 1 - i];
            (void)fire(entry, PointerEventType::RollOver, occurrence, related, 0);
        }
        (void)fire(occurrence.target, PointerEventType::MouseOver, occurrence, related, 0);
    };

    if (n == nullptr && h != nullptr) {
        state_.overTarget.clear();
        if (hasObject(h)) {
            (void)fire(h, PointerEventType::MouseOut, occurrence, nullptr, 0);
            rollOut(nullptr, forwardOld);
        }
    } else if (n != nullptr && h == nullptr) {
        state_.set(state_.overTarget, n);
        if (hasObject(occurrence.target)) rollOver(nullptr, true);
    } else if (n != nullptr && n != h) {
        // Stored before any listener runs; h still holds the old object for the out events and as
        // the related object of the over events.
        state_.set(state_.overTarget, n);
        if (hasObject(h)) {
            (void)fire(h, PointerEventType::MouseOut, occurrence, n, 0);
            rollOut(n, true);
        }
        if (hasObject(occurrence.target)) rollOver(h, forwardOld);
    }
    // The chains live in the shared state as plain pointers, so they are emptied here and do not
    // outlast the call.
    newChain.clear();
    oldChain.clear();
}

}  // namespace lumio
