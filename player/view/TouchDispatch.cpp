/*
 * Turns a touch record into events on the object under the point, phase by phase, and a gesture
 * record into one event on a remembered target. dispatchTouch hit-tests once and sends its events
 * through fire, which gathers whether anything was dispatched and whether the last event was
 * prevented. Moves continue into overOut, which compares the object now under the point with the
 * stored overTarget; ends continue into endOut, which plays only the leaving half. Both borrow the
 * chain vectors of PointerState as scratch space. Handlers may change the pointer state, so touch
 * point state is fetched or tested again after an event.
 */
#include "player/view/TouchDispatch.h"

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "api/events/InputRecords.h"
#include "player/view/PointerStage.h"
#include "player/view/PointerState.h"
#include "player/view/RollChain.h"

namespace lumio {

namespace {

// The four roll names of a touch point's mode.
struct RollNames {
    PointerEventType over;
    PointerEventType out;
    PointerEventType rollOver;
    PointerEventType rollOut;
};

constexpr RollNames kTouchRollNames{PointerEventType::TouchOver, PointerEventType::TouchOut,
                                    PointerEventType::TouchRollOver, PointerEventType::TouchRollOut};
constexpr RollNames kProximityRollNames{PointerEventType::ProximityOver, PointerEventType::ProximityOut,
                                        PointerEventType::ProximityRollOver, PointerEventType::ProximityRollOut};

// overOut and endOut visit the chain themselves and fire a roll event once per entry, so fire
// hands the stage a different flag for these types than for the rest.
[[nodiscard]] bool isRollType(PointerEventType type) {
    return type == PointerEventType::TouchRollOver || type == PointerEventType::TouchRollOut ||
           type == PointerEventType::ProximityRollOver || type == PointerEventType::ProximityRollOut;
}

}  // namespace

bool TouchDispatch::hasObject(SObject* node) const { return node != nullptr && stage_.hasScriptObject(*node); }

// A node that is null or has no script object is skipped, leaving both flags as they were.
// dispatched_ accumulates over a record, while lastPrevented_ is overwritten by each event: a
// prevented TouchEnd followed by an unprevented TouchTap leaves it false.
bool TouchDispatch::fire(SObject* node, PointerEventType type, TouchRecord& record, SObject* related) {
    if (!hasObject(node)) return false;
    const DispatchOutcome outcome = stage_.dispatchTouch(*node, type, !isRollType(type), record, related);
    dispatched_ = dispatched_ || outcome.dispatched;
    lastPrevented_ = outcome.prevented;
    return outcome.prevented;
}

bool TouchDispatch::dispatchTouch(TouchRecord& record, bool* result) {
    if (result != nullptr) *result = false;
    if (stage_.paused()) return false;
    dispatched_ = false;
    lastPrevented_ = false;

    SObject* hit = stage_.hitTest(saturatingTruncate(record.stageX), saturatingTruncate(record.stageY));
    if (hit != nullptr && stage_.blocksPointerEvents(*hit)) return false;
    // With nothing under the point the root receives the events, but hit stays null. overOut
    // relies on that difference: moving onto empty stage ends a roll instead of starting one on
    // the root.
    SObject* target = hit != nullptr ? hit : stage_.root();
    if (!hasObject(target)) return false;

    // A phase of a touch point whose state is missing stops the record; that counts as handled.
    bool stopped = false;
    const uint8_t phase = record.phase;
    // Phases are independent bits, so one record can run several blocks with the same target.
    // Their order lets an early block make the state a later one needs: a record with both begin
    // and end set finds the touch point it has just begun.
    if ((phase & kTouchBegin) != 0) {
        TouchPointState& point = state_.beginTouchPoint(record.touchPointID);
        point.copyRecord(record);
        // Stored before TouchBegin goes out, so point is not used after handlers have run. The end
        // phase compares it with its own target to decide on a tap.
        point.beginTarget.set(state_.heap(), target);
        (void)fire(target, PointerEventType::TouchBegin, record, nullptr);
    }
    if ((phase & kProximityBegin) != 0) {
        state_.proximity = std::make_unique<TouchPointState>();
        state_.proximity->copyRecord(record);
        (void)fire(target, PointerEventType::ProximityBegin, record, nullptr);
    }
    // Once stopped is set, the remaining blocks are skipped: a record with proximity move and
    // touch move that finds no proximity state does not reach its touch move.
    if (!stopped && (phase & kProximityMove) != 0) {
        if (!state_.proximity) {
            stopped = true;
        } else {
            (void)fire(target, PointerEventType::ProximityMove, record, nullptr);
            if (state_.proximity) {
                state_.proximity->copyRecord(record);
                overOut(*state_.proximity, RollMode::Proximity, hit, target, record);
            }
        }
    }
    if (!stopped && (phase & kProximityEnd) != 0) {
        if (!state_.proximity) {
            stopped = true;
        } else {
            (void)fire(target, PointerEventType::ProximityEnd, record, nullptr);
            if (state_.proximity) endOut(*state_.proximity, RollMode::Proximity, hit, record);
            // The state goes last because endOut reads its overTarget.
            state_.proximity.reset();
        }
    }
    if (!stopped && (phase & kTouchMove) != 0) {
        TouchPointState* point = state_.touchPoint(record.touchPointID);
        if (point == nullptr) {
            stopped = true;
        } else {
            point->copyRecord(record);
            // TouchMove needs the move bit alone. A record with move and end both set still
            // updates the over target below, but its first event outside the roll sequence is
            // TouchEnd.
            if (phase == kTouchMove) (void)fire(target, PointerEventType::TouchMove, record, nullptr);
            point = state_.touchPoint(record.touchPointID);
            if (point != nullptr) overOut(*point, RollMode::Touch, hit, target, record);
        }
    }
    if (!stopped && (phase & kTouchEnd) != 0) {
        if (state_.touchPoint(record.touchPointID) == nullptr) {
            stopped = true;
        } else {
            (void)fire(target, PointerEventType::TouchEnd, record, nullptr);
            TouchPointState* point = state_.touchPoint(record.touchPointID);
            // A tap needs the touch to end on the object it began on, or on one the stage tracks
            // as a menu. Begun on A and ended on B, it taps B only if trackAsMenu accepts B.
            const bool sameAsBegin = point != nullptr && point->beginTarget.get() == target;
            const bool menuHit = hit != nullptr && hit == target && stage_.trackAsMenu(*hit);
            if (sameAsBegin || menuHit) (void)fire(target, PointerEventType::TouchTap, record, nullptr);
            point = state_.touchPoint(record.touchPointID);
            if (point != nullptr) endOut(*point, RollMode::Touch, hit, record);
            state_.endTouchPoint(record.touchPointID);
        }
    }
    if (result != nullptr) *result = lastPrevented_;
    return stopped || dispatched_;
}

// Moving from A to B, both under P, fires out on A, rollOut on A's chain, rollOver on B's chain
// and then over on B. P is in both chains and is dropped from them, so it gets no roll event. When
// the object is unchanged nothing fires.
void TouchDispatch::overOut(TouchPointState& point, RollMode mode, SObject* hit, SObject* target,
                            TouchRecord& record) {
    const RollNames& names = mode == RollMode::Touch ? kTouchRollNames : kProximityRollNames;
    std::vector<SObject*>& newChain = state_.newChain;
    std::vector<SObject*>& oldChain = state_.oldChain;
    SObject* r = point.overTarget.get();
    buildRollChain(stage_, target, newChain);
    oldChain.clear();
    // An old object that has left the display list adds no chain: it still gets its out event but
    // no rollOut. Nothing is shared then, so the new chain keeps its full length.
    if (hasObject(r) && stage_.isOnDisplayList(*r)) buildRollChain(stage_, r, oldChain);
    dropCommonTail(newChain, oldChain);

    SObject* n = hit;
    if (n != nullptr && r == nullptr) {
        point.overTarget.set(state_.heap(), n);
        for (SObject* entry : newChain) (void)fire(entry, names.rollOver, record, nullptr);
        (void)fire(target, names.over, record, nullptr);
    } else if (r != nullptr && n != r) {
        if (hasObject(r)) {
            // The primary touch leaving the object the pen hovers over leaves the proximity too.
            bool leftProximity = false;
            // The proximity events precede the touch events of the same kind, on the object and on
            // each chain entry. Clearing the proximity's over target keeps a later ProximityEnd
            // from sending a second ProximityOut for this object.
            if (mode == RollMode::Touch && record.isPrimaryTouchPoint != 0 && state_.proximity &&
                state_.proximity->overTarget.get() == r) {
                (void)fire(r, PointerEventType::ProximityOut, record, n);
                if (state_.proximity) state_.proximity->overTarget.clear();
                leftProximity = true;
            }
            (void)fire(r, names.out, record, n);
            for (SObject* entry : oldChain) {
                if (leftProximity) (void)fire(entry, PointerEventType::ProximityRollOut, record, n);
                (void)fire(entry, names.rollOut, record, n);
            }
        }
        if (n != nullptr) {
            for (SObject* entry : newChain) (void)fire(entry, names.rollOver, record, r);
            (void)fire(target, names.over, record, r);
        }
        // n is null when the point moved onto empty stage; the next object hit is then treated as
        // a first one, with no related object.
        point.overTarget.set(state_.heap(), n);
    }
    newChain.clear();
    oldChain.clear();
}

// Nothing stays rolled over when a touch or the proximity ends, so the chain is not shortened as
// in overOut: an ancestor gets its rollOut too. The over target is left set, since dispatchTouch
// discards the whole state right afterwards.
void TouchDispatch::endOut(TouchPointState& point, RollMode mode, SObject* hit, TouchRecord& record) {
    const RollNames& names = mode == RollMode::Touch ? kTouchRollNames : kProximityRollNames;
    SObject* r = point.overTarget.get();
    if (r == nullptr) return;
    (void)fire(r, names.out, record, nullptr);
    // Tested after the out event, whose handler may have removed the object; in that case no
    // rollOut follows.
    if (!stage_.isOnDisplayList(*r)) return;
    // Every entry of the over object's full chain, the stage included.
    std::vector<SObject*>& chain = state_.oldChain;
    buildRollChain(stage_, r, chain);
    for (SObject* entry : chain) (void)fire(entry, names.rollOut, record, hit);
    chain.clear();
}

bool TouchDispatch::dispatchGesture(const GestureRecord& record, bool* result) {
    if (result != nullptr) *result = false;
    if (stage_.paused()) return false;
    // A continuing record keeps the target of the gesture's first record while it lives.
    SObject* target = record.continuing != 0 ? state_.gestureTarget.get() : nullptr;
    // A continuing record whose first target is gone lands here as well and picks a new target by
    // hit test, as a first record does.
    if (target == nullptr) {
        state_.gestureTarget.clear();
        SObject* hit = stage_.hitTest(record.stageX, record.stageY);
        target = hit != nullptr ? hit : stage_.root();
        state_.set(state_.gestureTarget, target);
    }
    // The target is already remembered at this point, so continuing records stay with it even when
    // it has no script object and this call answers false.
    if (!hasObject(target)) return false;
    const DispatchOutcome outcome = stage_.dispatchGesture(*target, record);
    if (result != nullptr) *result = outcome.prevented;
    return outcome.dispatched;
}

}  // namespace lumio
