#pragma once

#include <cstdint>

namespace ios {

// An affine transform (x' = a x + c y + tx, y' = b x + d y + ty) and a rectangle, in view points.
struct ViewTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const ViewTransform&) const = default;
};
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect&) const = default;
};

// What a script-started rotation animates from: the turn between the two interface orientations, its
// time (one status-bar turn per quarter turn), and the view's transform and bounds after it, allowing
// for the status bar's frames before and after.
class CTViewRotationContext {
public:
    // The time the status bar takes to turn a quarter.
    static constexpr double kStatusBarOrientationAnimationSeconds = 0.3;

    CTViewRotationContext(const ViewRect& viewBounds, const ViewTransform& viewTransform, int64_t beforeOrientation,
                          int64_t afterOrientation, const ViewRect& beforeStatusBarFrame, const ViewRect& afterStatusBarFrame);

    [[nodiscard]] int64_t beforeOrientation() const { return beforeOrientation_; }
    [[nodiscard]] int64_t afterOrientation() const { return afterOrientation_; }
    [[nodiscard]] int32_t rotationDelta() const { return rotationDelta_; }
    [[nodiscard]] double rotationTime() const { return rotationTime_; }
    [[nodiscard]] const ViewTransform& oldTransform() const { return oldTransform_; }
    [[nodiscard]] const ViewTransform& newTransform() const { return newTransform_; }
    [[nodiscard]] const ViewRect& newBounds() const { return newBounds_; }

    // The angle (degrees) the content is turned by in an interface orientation.
    [[nodiscard]] static int32_t orientationAngle(int64_t orientation);

private:
    int64_t beforeOrientation_;
    int64_t afterOrientation_;
    ViewTransform oldTransform_;
    ViewTransform newTransform_;
    ViewRect newBounds_;
    int32_t rotationDelta_;
    double rotationTime_ = 0;
};

}  // namespace ios
