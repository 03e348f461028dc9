#pragma once

#include "platform/host/HostTouch.h"

#include <cstdint>

namespace ios {

class CTTouchInfo;

// The transform-gesture bits: zoom and rotate may combine; pan excludes both. A swipe being delivered
// is marked with kSwipeGesture.
inline constexpr int32_t kZoomGesture = 1;
inline constexpr int32_t kRotateGesture = 2;
inline constexpr int32_t kPanGesture = 4;
inline constexpr int32_t kSwipeGesture = 8;

// The angle (degrees, from the upward vertical towards +x) of the line from p1 to the midpoint of p1
// and p2, with y measured upwards from the bottom of a view of the given height.
[[nodiscard]] float angleOfLineFormedByPoints(host::ViewPoint p1, host::ViewPoint p2, double viewHeight);

// Two touches measured against their starting points: the turn of the line between them, the ratio and
// difference of their distances, and the larger displacement per axis in the direction of the first.
// A default transform is the identity.
class CTTransform {
public:
    CTTransform() = default;
    CTTransform(const CTTouchInfo& first, const CTTouchInfo& second, double viewHeight);

    [[nodiscard]] float rotation() const { return rotation_; }
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] host::ViewPoint translation() const { return translation_; }
    [[nodiscard]] float zoomDistance() const { return zoomDistance_; }
    [[nodiscard]] float absoluteTranslation() const { return absoluteTranslation_; }

private:
    float rotation_ = 0;
    float scale_ = 1;
    host::ViewPoint translation_;
    float zoomDistance_ = 0;
    float absoluteTranslation_ = 0;
};

// Which transform gestures are under way and in which phase. Recognition measures each new transform
// from the touches' starting points; the values reported are differences between successive transforms.
class CTGestureState {
public:
    void begin();
    void end() { ended_ = true; }
    void addTransform(const CTTransform& transform);

    [[nodiscard]] float rotation() const { return currentTransform_.rotation() - previousTransform_.rotation(); }
    [[nodiscard]] float scale() const { return currentTransform_.scale() - previousTransform_.scale() + 1; }
    [[nodiscard]] host::ViewPoint translation() const;

    // Each answers whether the gesture has an event to send now, with its value and phase (begin the
    // first time its bit is set, update later, end after end()).
    bool hasZoom(float& scale, uint8_t& stage) const;
    bool hasRotation(float& rotation, uint8_t& stage) const;
    bool hasPan(host::ViewPoint& translation, uint8_t& stage) const;

    [[nodiscard]] int32_t currentGesture() const { return currentGesture_; }

private:
    [[nodiscard]] bool stageOf(int32_t bit, uint8_t& stage) const;

    int32_t currentGesture_ = 0;
    int32_t previousGesture_ = 0;
    CTTransform currentTransform_;
    CTTransform previousTransform_;
    bool ended_ = false;
};

}  // namespace ios
