#include "shell/ios/CTViewRotationContext.h"

#include <algorithm>
#include <cmath>

namespace ios {

namespace {

double radiansOf(double degrees) { return degrees * 3.141592653589793 / 180; }

ViewTransform rotationBy(double degrees) {
    const double radians = radiansOf(degrees);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// t followed by the rotation (the rotation applied first, as a rotate of t does).
ViewTransform rotated(const ViewTransform& t, double degrees) {
    const ViewTransform r = rotationBy(degrees);
    return {r.a * t.a + r.b * t.c, r.a * t.b + r.b * t.d, r.c * t.a + r.d * t.c, r.c * t.b + r.d * t.d, t.tx, t.ty};
}

ViewTransform translated(const ViewTransform& t, double x, double y) {
    return {t.a, t.b, t.c, t.d, t.tx + x * t.a + y * t.c, t.ty + x * t.b + y * t.d};
}

// The bounding box of the rectangle turned by the angle about the origin.
ViewRect rotatedRect(const ViewRect& rect, double degrees) {
    const ViewTransform r = rotationBy(degrees);
    const double xs[] = {rect.x, rect.x + rect.width};
    const double ys[] = {rect.y, rect.y + rect.height};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double x : xs) {
        for (double y : ys) {
            const double px = r.a * x + r.c * y;
            const double py = r.b * x + r.d * y;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

int32_t CTViewRotationContext::orientationAngle(int64_t orientation) {
    switch (orientation) {
        case 2:
            return 180;
        case 3:
            return 90;
        case 4:
            return 270;
        default:
            return 0;
    }
}

CTViewRotationContext::CTViewRotationContext(const ViewRect& viewBounds, const ViewTransform& viewTransform,
                                             int64_t beforeOrientation, int64_t afterOrientation,
                                             const ViewRect& beforeStatusBarFrame, const ViewRect& afterStatusBarFrame)
    : beforeOrientation_(beforeOrientation),
      afterOrientation_(afterOrientation),
      oldTransform_(viewTransform),
      rotationDelta_(orientationAngle(afterOrientation) - orientationAngle(beforeOrientation)) {
    const int32_t delta = rotationDelta_;
    const bool quarter = delta == 90 || delta == 270 || delta == -90 || delta == -270;
    if (quarter) rotationTime_ = kStatusBarOrientationAnimationSeconds;
    if (delta == 180 || delta == -180) rotationTime_ = 2 * kStatusBarOrientationAnimationSeconds;
    const double before = rotatedRect(beforeStatusBarFrame, orientationAngle(beforeOrientation)).height;
    const double after = rotatedRect(afterStatusBarFrame, orientationAngle(afterOrientation)).height;
    if (quarter) {
        newBounds_ = {viewBounds.x, viewBounds.y, viewBounds.height + before, viewBounds.width - after};
    } else if (delta == 0 || delta == 180 || delta == -180) {
        newBounds_ = viewBounds;
    }
    double angle = 0, tx = 0, ty = 0;
    if (delta == 90 || delta == -270) {
        angle = 90, tx = -0.5 * before, ty = 0.5 * after;
    } else if (delta == 270 || delta == -90) {
        angle = -90, tx = 0.5 * before, ty = 0.5 * after;
    } else if (delta == 180 || delta == -180) {
        angle = delta, ty = after;
    }
    newTransform_ = translated(rotated(viewTransform, angle), tx, ty);
}

}  // namespace ios
