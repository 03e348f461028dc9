#pragma once

#include "api/events/InputRecords.h"
#include "platform/host/HostTouch.h"
#include "platform/host/RunLoop.h"
#include "shell/ios/CTGestureState.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ios {

class CTTouchInfo;
enum class MouseAction : int32_t;

// What the stage view's touch handling reaches: the player's input entries and the view's geometry.
class CTTouchClient {
public:
    virtual ~CTTouchClient() = default;
    // Runs body inside a player entry; nothing when the player refuses it.
    virtual void enterPlayer(const std::function<void()>& body) = 0;
    // A view point in the player's coordinates.
    [[nodiscard]] virtual host::ViewPoint scaledPoint(host::ViewPoint viewPoint) = 0;
    // The height of the view's bounds (points).
    [[nodiscard]] virtual double boundsHeight() const = 0;
    virtual void onTouch(lumio::TouchRecord& record) = 0;
    // Each opens its own player entry.
    virtual void onMouseEvent(MouseAction action, host::ViewPoint playerPoint) = 0;
    virtual void onDoubleClick(host::ViewPoint playerPoint) = 0;
    virtual void onGesture(const char* type, lumio::GestureRecord& record) = 0;
    // Whether the mouse touch waits kHoverNanos before it presses; told when it waited them out.
    [[nodiscard]] virtual bool touchMayHover(const host::HostTouch& touch) { return (void)touch, false; }
    virtual void touchDidHover(const host::HostTouch& touch) { (void)touch; }
};

// The stage view's touches: one record per touch from its beginning to its end, one touch record per
// touch and change for the player, the first touch of an empty screen as the mouse (down, moves, up,
// a double click at the second tap's up), and the gestures recognised from the tracked touches: a
// two-finger zoom, rotation or pan, a one-finger swipe and a two-finger tap.
class CTStageTouches {
public:
    static constexpr uint64_t kHoverNanos = 750'000'000;
    static constexpr uint64_t kTwoFingerTapNanos = 500'000'000;
    // A two-finger transform starts once either touch moved beyond this (points).
    static constexpr float kTransformStartDistance = 20;
    // A swipe runs at least kSwipeLength along one axis and at most kSwipeDrift along the other (points).
    static constexpr float kSwipeLength = 64;
    static constexpr float kSwipeDrift = 32;

    CTStageTouches(CTTouchClient& client, host::RunLoop& loop);
    ~CTStageTouches();
    CTStageTouches(const CTStageTouches&) = delete;
    CTStageTouches& operator=(const CTStageTouches&) = delete;

    using Touches = std::span<const host::HostTouch* const>;
    void touchesBegan(Touches touches);
    void touchesMoved(Touches touches);
    void touchesEnded(Touches touches);
    // Exactly what an end does.
    void touchesCancelled(Touches touches) { touchesEnded(touches); }

    [[nodiscard]] size_t trackedCount() const { return tracked_.size(); }

private:
    [[nodiscard]] CTTouchInfo* infoForTouch(const host::HostTouch* touch) const;
    void endInfoForTouch(const host::HostTouch* touch);
    [[nodiscard]] host::ViewPoint moviePointForTouch(const CTTouchInfo& info);
    // The view point truncated to whole points, in the player's coordinates truncated again.
    void setGesturePoint(lumio::GestureRecord& record, host::ViewPoint viewPoint);
    void sendTouch(const CTTouchInfo& info);
    void sendMouse(MouseAction action, const CTTouchInfo& info);

    void touchesBeganInsideEntry(std::span<const host::HostTouch* const> sorted);
    void touchesEndedInsideEntry(Touches touches);
    void hoverTimerDidFire();
    void stopHoverTimer();
    void beginMultiTouchTransformGesture();
    void updateMultiTouchTransformGesture();
    void endMultiTouchTransformGesture();
    void checkForSwipeGesture();
    void startTwoFingerTimer();
    void stopTwoFingerTimer();
    void deliverTwoFingerTap();

    CTTouchClient& client_;
    host::RunLoop& loop_;
    // The tracked touches in the order they began.
    std::vector<std::unique_ptr<CTTouchInfo>> tracked_;
    CTTouchInfo* mouseTouch_ = nullptr;
    std::optional<host::RunLoop::TimerId> hoverTimer_;
    int32_t activeTouchCount_ = 0;
    // The depth of touch-end handlers running (−1 outside them) and whether one ran inside another.
    int32_t touchEndDepth_ = -1;
    bool touchEndRecursion_ = false;

    CTGestureState gestureState_;
    int32_t currentTransformGesture_ = 0;
    bool couldBeTwoFingerTapBegin_ = false;
    bool couldBeTwoFingerTapEnd_ = false;
    bool couldBeSwipe_ = false;
    host::ViewPoint twoFingerTap_;
    std::optional<host::RunLoop::TimerId> twoFingerTouchTimer_;
};

}  // namespace ios
