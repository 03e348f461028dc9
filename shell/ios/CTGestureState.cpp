/*
 * Turns a pair of touches into a measured transform and decides from successive transforms which
 * of zoom, rotation and pan are under way. Each transform compares the touches with their starting
 * points, so recognition sees the whole movement, while the reported values are steps between the
 * last two transforms. Callers start with begin(), add transforms, ask the has methods after each
 * one, and ask once more after end(), which turns every recognised gesture's phase into the end
 * phase.
 */
#include "shell/ios/CTGestureState.h"

#include "api/events/InputRecords.h"
#include "shell/ios/CTTouchInfo.h"

#include <algorithm>
#include <cmath>

namespace ios {

namespace {

// Degrees per radian as the gesture angles are measured (180 over 3.1415926535).
constexpr double kGestureDegreesPerRadian = 57.29577951471995;
// A transform starts a rotation beyond this turn (degrees) and a zoom beyond this change of distance
// (points); with neither, a pan beyond this displacement (points).
constexpr float kRotationThreshold = 6;
constexpr float kZoomThreshold = 16;
constexpr float kPanThreshold = 20;

float floatDistance(host::ViewPoint a, host::ViewPoint b) {
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The displacement of the pair along one axis: the smaller one when the first moved backwards, else
// the larger.
double pairDisplacement(double first, double second) { return first < 0 ? std::min(first, second) : std::max(first, second); }

}  // namespace

// Only half of the line is measured, which has the same direction as the whole. With p1 at (10, 0)
// and p2 at (0, 0) the arguments are 5 and 0, giving 90 degrees. The view height cancels out in y1
// - midY; what remains is the flipped sign of y.
float angleOfLineFormedByPoints(host::ViewPoint p1, host::ViewPoint p2, double viewHeight) {
    const double y1 = viewHeight - p1.y;
    const double y2 = viewHeight - p2.y;
    const double midX = (p1.x + p2.x) / 2;
    const double midY = (y1 + y2) / 2;
    return static_cast<float>(std::atan2(p1.x - midX, y1 - midY) * kGestureDegreesPerRadian);
}

CTTransform::CTTransform(const CTTouchInfo& first, const CTTouchInfo& second, double viewHeight) {
    rotation_ = angleOfLineFormedByPoints(first.currentPoint(), second.currentPoint(), viewHeight) -
                angleOfLineFormedByPoints(first.initialPoint(), second.initialPoint(), viewHeight);
    const float initialDistance = floatDistance(first.initialPoint(), second.initialPoint());
    const float currentDistance = floatDistance(first.currentPoint(), second.currentPoint());
    scale_ = currentDistance / initialDistance;
    zoomDistance_ = currentDistance - initialDistance;
    // The first touch picks the direction: moves of -5 and 12 give -5, moves of 4 and 10 give 10.
    translation_.x = pairDisplacement(first.currentPoint().x - first.initialPoint().x,
                                      second.currentPoint().x - second.initialPoint().x);
    translation_.y = pairDisplacement(first.currentPoint().y - first.initialPoint().y,
                                      second.currentPoint().y - second.initialPoint().y);
    absoluteTranslation_ = static_cast<float>(std::sqrt(translation_.x * translation_.x + translation_.y * translation_.y));
}

// A pan bit left from the last sequence would stop recognition at once, and an old transform would
// distort the first step.
void CTGestureState::begin() {
    currentTransform_ = CTTransform();
    previousTransform_ = CTTransform();
    currentGesture_ = 0;
    previousGesture_ = 0;
    ended_ = false;
}

void CTGestureState::addTransform(const CTTransform& transform) {
    previousTransform_ = currentTransform_;
    currentTransform_ = transform;
    // Saved before recognition, so a bit set below counts as new until the next transform is
    // added.
    previousGesture_ = currentGesture_;
    // Pan is final for the sequence, whereas zoom and rotation can still join each other later.
    if (currentGesture_ == kPanGesture) return;
    if ((currentGesture_ & kRotateGesture) == 0 && std::fabs(transform.rotation()) > kRotationThreshold) {
        currentGesture_ |= kRotateGesture;
    }
    if ((currentGesture_ & kZoomGesture) == 0 && std::fabs(transform.zoomDistance()) > kZoomThreshold) {
        currentGesture_ |= kZoomGesture;
    } else if (currentGesture_ == 0 && transform.absoluteTranslation() > kPanThreshold) {
        // Reached only with no bit set, including the rotation bit from just above: a turn of 8
        // degrees with a displacement of 25 stays a rotation.
        currentGesture_ = kPanGesture;
    }
}

host::ViewPoint CTGestureState::translation() const {
    return {currentTransform_.translation().x - previousTransform_.translation().x,
            currentTransform_.translation().y - previousTransform_.translation().y};
}

// The end phase takes precedence, even over a gesture whose begin was not asked for. Without the
// bit, stage is left untouched.
bool CTGestureState::stageOf(int32_t bit, uint8_t& stage) const {
    if ((currentGesture_ & bit) == 0) return false;
    if (ended_) {
        stage = lumio::kGestureEnd;
    } else {
        stage = (previousGesture_ & bit) != 0 ? lumio::kGestureUpdate : lumio::kGestureBegin;
    }
    return true;
}

bool CTGestureState::hasZoom(float& value, uint8_t& stage) const {
    if (!stageOf(kZoomGesture, stage)) return false;
    value = ended_ ? 1.0f : scale();
    // An unchanged scale is worth no update, but begin and end are reported regardless. Scales of
    // 1.25 and then 1.5 give the value 1.25.
    return ended_ || value != 1.0f || stage == lumio::kGestureBegin;
}

bool CTGestureState::hasRotation(float& value, uint8_t& stage) const {
    if (!stageOf(kRotateGesture, stage)) return false;
    value = ended_ ? 0.0f : rotation();
    return ended_ || value != 0.0f || stage == lumio::kGestureBegin;
}

bool CTGestureState::hasPan(host::ViewPoint& value, uint8_t& stage) const {
    if (!stageOf(kPanGesture, stage)) return false;
    // The end phase carries the last step here, not a neutral value as zoom and rotation do.
    value = translation();
    return ended_ || stage == lumio::kGestureBegin || value.x != 0 || value.y != 0;
}

}  // namespace ios
