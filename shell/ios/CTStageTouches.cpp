/*
 * Turns the host's touches into touch records, mouse events and gestures for the client. A touch
 * gets a record in tracked_ when it begins and loses it when it ends; one that begins while the
 * list is empty also acts as the mouse. The begin, move and end handlers do their work inside
 * client_.enterPlayer, and what they leave in the shared flags decides whether the fingers down
 * can still become a swipe, a two-finger tap or a transform. Two timers close the time-limited
 * chances: one turns a resting mouse touch into a hover, the other expires the two-finger tap.
 */
#include "shell/ios/CTStageTouches.h"

#include "base/geom/SaturatingConversion.h"
#include "platform/os/Clocks.h"
#include "api/events/EventTypes.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTTouchInfo.h"

#include <algorithm>
#include <cmath>

namespace ios {

CTStageTouches::CTStageTouches(CTTouchClient& client, host::RunLoop& loop) : client_(client), loop_(loop) {}

CTStageTouches::~CTStageTouches() {
    // Both timer callbacks capture this, so neither may stay scheduled past the object's life.
    stopHoverTimer();
    stopTwoFingerTimer();
}

CTTouchInfo* CTStageTouches::infoForTouch(const host::HostTouch* touch) const {
    // Touches are matched by address, so the host must pass the same HostTouch object from a
    // touch's beginning to its end.
    auto found = std::find_if(tracked_.begin(), tracked_.end(), [&](const auto& info) { return &info->touch() == touch; });
    return found != tracked_.end() ? found->get() : nullptr;
}

host::ViewPoint CTStageTouches::moviePointForTouch(const CTTouchInfo& info) {
    return client_.scaledPoint(info.currentPoint());
}

void CTStageTouches::setGesturePoint(lumio::GestureRecord& record, host::ViewPoint viewPoint) {
    // Truncated both before and after scaling, so fractions of a view point never reach the stage
    // position: with a scale of 2, 10.7 becomes 10 and then 20, not 21.
    const host::ViewPoint whole{double(lumio::saturatingTruncate(viewPoint.x)), double(lumio::saturatingTruncate(viewPoint.y))};
    const host::ViewPoint scaled = client_.scaledPoint(whole);
    record.stageX = lumio::saturatingTruncate(scaled.x);
    record.stageY = lumio::saturatingTruncate(scaled.y);
}

void CTStageTouches::sendTouch(const CTTouchInfo& info) {
    lumio::TouchRecord record = info.currentTouchEventData(moviePointForTouch(info), platform::epochMillis());
    client_.onTouch(record);
}

void CTStageTouches::sendMouse(MouseAction action, const CTTouchInfo& info) {
    client_.onMouseEvent(action, moviePointForTouch(info));
}

// The last touch record goes out while the entry still exists, and mouseTouch_ is cleared before
// the erase destroys what it points to.
void CTStageTouches::endInfoForTouch(const host::HostTouch* touch) {
    auto found = std::find_if(tracked_.begin(), tracked_.end(), [&](const auto& info) { return &info->touch() == touch; });
    if (found == tracked_.end()) return;
    sendTouch(**found);
    if (mouseTouch_ == found->get()) mouseTouch_ = nullptr;
    tracked_.erase(found);
}

// ---- Beginning -------------------------------------------------------------------------------------------

void CTStageTouches::touchesBegan(Touches touches) {
    std::vector<const host::HostTouch*> sorted(touches.begin(), touches.end());
    // The earliest touch must come first because it may become the mouse; the stable sort keeps
    // the given order for equal timestamps.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const host::HostTouch* a, const host::HostTouch* b) { return a->timestamp < b->timestamp; });
    client_.enterPlayer([&] { touchesBeganInsideEntry(sorted); });
}

void CTStageTouches::touchesBeganInsideEntry(std::span<const host::HostTouch* const> sorted) {
    for (const host::HostTouch* touch : sorted) {
        // Tested before the push, which makes the list non-empty. In a batch of two on an empty
        // list, only the first becomes the mouse.
        const bool becomesMouse = tracked_.empty();
        tracked_.push_back(std::make_unique<CTTouchInfo>(*touch));
        CTTouchInfo& info = *tracked_.back();
        if (becomesMouse) {
            info.setMouse(true);
            mouseTouch_ = &info;
            if (client_.touchMayHover(*touch)) {
                // The press is withheld here. It is sent if a touch ends while this timer is
                // pending, and not at all once the timer has fired.
                hoverTimer_ = loop_.scheduleTimer(kHoverNanos, 0, [this] { hoverTimerDidFire(); });
            } else {
                sendMouse(MouseAction::down, info);
            }
        }
        sendTouch(info);
    }
    // One finger down may still become a two-finger tap or a swipe; more end those chances, and exactly
    // two may end as a two-finger tap.
    if (tracked_.size() == 1) {
        // First of two time windows: the second finger has to land before the timer clears this
        // flag.
        couldBeTwoFingerTapBegin_ = true;
        couldBeSwipe_ = true;
        startTwoFingerTimer();
    } else {
        stopTwoFingerTimer();
        couldBeTwoFingerTapBegin_ = false;
        // Two fingers that land in one batch come straight here and qualify without the first
        // window; a third finger withdraws the chance.
        couldBeTwoFingerTapEnd_ = tracked_.size() == 2;
        couldBeSwipe_ = false;
    }
    activeTouchCount_ += static_cast<int32_t>(sorted.size());
}

// ---- Moving ------------------------------------------------------------------------------------------------

void CTStageTouches::touchesMoved(Touches touches) {
    client_.enterPlayer([&] {
        bool movedTransformInput = false;
        for (const host::HostTouch* touch : touches) {
            CTTouchInfo* info = infoForTouch(touch);
            if (info == nullptr) continue;
            if (info->isMouse()) {
                sendMouse(MouseAction::move, *info);
                // A second finger clears couldBeSwipe_, so the check sees a lone finger, which is
                // the front entry it reads.
                if (couldBeSwipe_) checkForSwipeGesture();
            }
            sendTouch(*info);
            movedTransformInput = movedTransformInput || info->isTransformGestureInput();
        }
        // Transforms need exactly two tracked fingers. Until one of them has travelled more than
        // kTransformStartDistance nothing starts; after that the input flags set by the beginning
        // route later moves to the update.
        if (tracked_.size() != 2) return;
        if (movedTransformInput) {
            updateMultiTouchTransformGesture();
        } else if (currentTransformGesture_ != kSwipeGesture &&
                   (tracked_[0]->motionDistance() > kTransformStartDistance ||
                    tracked_[1]->motionDistance() > kTransformStartDistance)) {
            beginMultiTouchTransformGesture();
        }
    });
}

// ---- Ending --------------------------------------------------------------------------------------------------

void CTStageTouches::touchesEnded(Touches touches) {
    client_.enterPlayer([&] {
        // A handler running inside another (the player's scripts ended touches meanwhile) marks both, so
        // that the outer one stops once no touch is active.
        if (touchEndDepth_++ >= 0) touchEndRecursion_ = true;
        if (activeTouchCount_ > 0) touchesEndedInsideEntry(touches);
        if (touchEndDepth_-- <= 0) touchEndRecursion_ = false;
    });
}

void CTStageTouches::touchesEndedInsideEntry(Touches touches) {
    // Lowered before any event is sent, so a handler nested in one of the sends below sees how
    // many touches remain.
    activeTouchCount_ -= static_cast<int32_t>(touches.size());
    // A hovering mouse touch presses at its end.
    if (hoverTimer_ && mouseTouch_ != nullptr) sendMouse(MouseAction::down, *mouseTouch_);
    // Stopped only after the test above, which relies on the pending timer to know that the press
    // is still owed. A quick tap thus yields down here and up in the loop.
    stopHoverTimer();
    if (couldBeTwoFingerTapBegin_) {
        stopTwoFingerTimer();
        couldBeTwoFingerTapBegin_ = false;
    } else if (tracked_.size() == 2) {
        // Second time window: the first of two fingers is lifting, and the other must follow
        // before the timer fires. The tap point is the midpoint of where they landed: (100, 200)
        // and (140, 220) give (120, 210).
        twoFingerTap_ = {(tracked_[0]->initialPoint().x + tracked_[1]->initialPoint().x) / 2,
                         (tracked_[0]->initialPoint().y + tracked_[1]->initialPoint().y) / 2};
        couldBeTwoFingerTapEnd_ = true;
        startTwoFingerTimer();
    }
    for (const host::HostTouch* touch : touches) {
        CTTouchInfo* info = infoForTouch(touch);
        if (info == nullptr) continue;
        if (info->isMouse()) {
            sendMouse(MouseAction::up, *info);
            // The double click follows the release of the second tap, never its press.
            if (touch->tapCount == 2) client_.onDoubleClick(moviePointForTouch(*info));
            if (mouseTouch_ == info) mouseTouch_ = nullptr;
        }
        // The mouse sends above can run a nested end that removes the records, info included, so
        // the loop must not go on using them. The count alone is not enough to tell: it is also 0
        // when the last finger lifts normally, and that touch still needs its ending below.
        if (touchEndRecursion_ && activeTouchCount_ < 1) break;
        if (info->isTransformGestureInput()) {
            endMultiTouchTransformGesture();
        } else if (currentTransformGesture_ == kSwipeGesture) {
            currentTransformGesture_ = 0;
        }
        endInfoForTouch(touch);
    }
    // The flag survives to this point only if the timer has not fired and no transform has ended
    // in between.
    if (couldBeTwoFingerTapEnd_ && tracked_.empty()) deliverTwoFingerTap();
    if (activeTouchCount_ < 1) {
        // Ended touches are counted even when untracked, so the count can drop below zero: 1
        // active and 2 ended leave -1. It returns to 0 and leftover records go, so that the next
        // touch finds an empty list and becomes the mouse.
        activeTouchCount_ = 0;
        mouseTouch_ = nullptr;
        tracked_.clear();
    }
}

// ---- Hover -----------------------------------------------------------------------------------------------------

void CTStageTouches::hoverTimerDidFire() {
    // Cleared first: a handle left set would make touchesEndedInsideEntry send a press for a touch
    // that has already hovered.
    hoverTimer_.reset();
    // The record stays the mouse: its moves and its end still move and release, without a press.
    if (mouseTouch_ != nullptr) client_.touchDidHover(mouseTouch_->touch());
    mouseTouch_ = nullptr;
}

void CTStageTouches::stopHoverTimer() {
    if (hoverTimer_) loop_.cancelTimer(*hoverTimer_);
    hoverTimer_.reset();
}

// ---- Two-finger transform ----------------------------------------------------------------------------------------

void CTStageTouches::beginMultiTouchTransformGesture() {
    // The state has to begin before the first transform is added. The input flags come last, and
    // from then on a move of either finger updates the gesture.
    gestureState_.begin();
    updateMultiTouchTransformGesture();
    tracked_[0]->setTransformGestureInput(true);
    tracked_[1]->setTransformGestureInput(true);
}

void CTStageTouches::updateMultiTouchTransformGesture() {
    // Needs at least two tracked touches; the callers check this.
    const CTTouchInfo& first = *tracked_[0];
    const CTTouchInfo& second = *tracked_[1];
    gestureState_.addTransform(CTTransform(first, second, client_.boundsHeight()));
    // One record for the update's sends: a later send keeps the fields an earlier one set.
    lumio::GestureRecord record;
    record.isTransform = 1;
    // The midpoint of the initial points, not the current ones, so the reported position stays put
    // while the fingers move.
    setGesturePoint(record, {(first.initialPoint().x + second.initialPoint().x) / 2,
                             (first.initialPoint().y + second.initialPoint().y) / 2});
    float scale = 1;
    // Zoom, rotation and pan are tested independently, so one update can send up to three events.
    // After a zoom of 1.5, a rotate event from the same update also carries scaleX and scaleY of
    // 1.5.
    if (gestureState_.hasZoom(scale, record.phase)) {
        record.scaleX = scale;
        record.scaleY = scale;
        client_.onGesture(lumio::eventTypeText(lumio::EventType::GestureZoom), record);
    }
    float rotation = 0;
    if (gestureState_.hasRotation(rotation, record.phase)) {
        record.rotation = rotation;
        client_.onGesture(lumio::eventTypeText(lumio::EventType::GestureRotate), record);
    }
    host::ViewPoint offset;
    if (gestureState_.hasPan(offset, record.phase)) {
        record.offsetX = static_cast<float>(offset.x);
        record.offsetY = static_cast<float>(offset.y);
        client_.onGesture(lumio::eventTypeText(lumio::EventType::GesturePan), record);
    }
}

void CTStageTouches::endMultiTouchTransformGesture() {
    // Marked as ended before the final update, whose sends take their phase from this state.
    gestureState_.end();
    // The ending touch is still tracked: the last transform uses both touches.
    if (tracked_.size() >= 2) updateMultiTouchTransformGesture();
    // Cleared on both fingers, so the second one to lift does not end the gesture again. Dropping
    // the tap flags below keeps the lift from counting as a two-finger tap.
    for (const auto& info : tracked_) info->setTransformGestureInput(false);
    currentTransformGesture_ = 0;
    couldBeTwoFingerTapBegin_ = false;
    couldBeTwoFingerTapEnd_ = false;
}

// ---- Swipe ----------------------------------------------------------------------------------------------------------

void CTStageTouches::checkForSwipeGesture() {
    const CTTouchInfo& info = *tracked_.front();
    const double dx = info.currentPoint().x - info.initialPoint().x;
    const double dy = info.currentPoint().y - info.initialPoint().y;
    const double seconds = info.touch().timestamp - info.initialTimeStamp();
    const float absX = std::fabs(static_cast<float>(dx));
    const float absY = std::fabs(static_cast<float>(dy));
    lumio::GestureRecord record;
    // Keeps its sign here, while the offset holds only the direction and the velocity only the
    // size: a qualifying dx of -120 over 0.2 seconds gives offsetX -1 and velocity 600. Both
    // limits are inclusive, and a path that drifts too far on the other axis is no swipe yet.
    double distance = 0;
    if (absX >= kSwipeLength && absY <= kSwipeDrift) {
        distance = dx;
        record.offsetX = dx > 0 ? 1.0f : -1.0f;
    } else if (absY >= kSwipeLength && absX <= kSwipeDrift) {
        distance = dy;
        record.offsetY = dy > 0 ? 1.0f : -1.0f;
    } else {
        return;
    }
    // A swipe within one instant of the clock has no measurable speed: it reads as 0, never infinite.
    record.velocity = seconds > 0 ? std::fabs(distance / seconds) : 0;
    couldBeTwoFingerTapBegin_ = false;
    stopTwoFingerTimer();
    // Set only around the send: a move handled inside the client's handler then cannot begin a
    // transform.
    currentTransformGesture_ = kSwipeGesture;
    record.isTransform = 1;
    // Reported where the finger landed, not where the swipe was recognised.
    setGesturePoint(record, info.initialPoint());
    record.phase = lumio::kGestureAll;
    client_.onGesture(lumio::eventTypeText(lumio::EventType::GestureSwipe), record);
    // One swipe per touch: further moves of this finger skip the check until a new lone touch
    // begins.
    couldBeSwipe_ = false;
    currentTransformGesture_ = 0;
}

// ---- Two-finger tap ---------------------------------------------------------------------------------------------------

void CTStageTouches::startTwoFingerTimer() {
    // One timer serves both tap windows, so an earlier run is cancelled before the next starts.
    stopTwoFingerTimer();
    twoFingerTouchTimer_ = loop_.scheduleTimer(kTwoFingerTapNanos, 0, [this] {
        client_.enterPlayer([this] {
            // The fired timer's handle is dropped so that a later stop does not cancel it, and
            // both flags go because either window may have run out.
            twoFingerTouchTimer_.reset();
            couldBeTwoFingerTapBegin_ = false;
            couldBeTwoFingerTapEnd_ = false;
        });
    });
}

void CTStageTouches::stopTwoFingerTimer() {
    if (twoFingerTouchTimer_) loop_.cancelTimer(*twoFingerTouchTimer_);
    twoFingerTouchTimer_.reset();
}

void CTStageTouches::deliverTwoFingerTap() {
    stopTwoFingerTimer();
    // Cleared before the send, so a handler that ends touches cannot deliver the same tap twice.
    couldBeTwoFingerTapEnd_ = false;
    lumio::GestureRecord record;
    record.phase = lumio::kGestureAll;
    setGesturePoint(record, twoFingerTap_);
    client_.onGesture(lumio::eventTypeText(lumio::EventType::GestureTwoFingerTap), record);
}

}  // namespace ios
