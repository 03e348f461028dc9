/*
 * Holds a perspective projection's field of view and centre and derives the focal length and
 * projection matrix from them. Reads go through record(), while the setters pick their target
 * through recordForChange(); both prefer the owner's record and fall back to own_. A setter writes
 * its fields and then calls rebuild(), which runs perspectiveSetUp for the current viewport, so
 * the derived values must not be relied on before that call.
 */
#include "api/geom/LinkedPerspective.h"

#include <cmath>

#include "base/geom/FixedMath.h"

namespace lumio {

namespace {

constexpr double kPi = 3.141592653589793;

MATRIX unitScale() {
    MATRIX matrix;
    matrix.setScaleFloat(1.0f, 1.0f);
    return matrix;
}

}  // namespace

void LinkedPerspective::setUpOwnRecord() {
    own_.setUp = false;
    perspectiveSetUp(own_, kDefaultArea, kDefaultArea, kDefaultScale, unitScale());
}

const PerspectiveProjectionRecord& LinkedPerspective::record() const {
    if (owner_ != nullptr) {
        if (const PerspectiveProjectionRecord* ownerRecord = owner_->ownerPerspective()) return *ownerRecord;
    }
    return own_;
}

PerspectiveProjectionRecord& LinkedPerspective::recordForChange() {
    if (owner_ != nullptr) {
        if (PerspectiveProjectionRecord* ownerRecord = owner_->ownerPerspective()) {
            // Comes before the reference is handed out, so the owner hears of the change before
            // any field is written.
            owner_->ownerPerspectiveChanging();
            return *ownerRecord;
        }
    }
    return own_;
}

double LinkedPerspective::fieldOfViewDegrees() const { return record().fieldOfView * 180.0 / kPi; }

void LinkedPerspective::setFieldOfViewDegrees(double degrees) {
    PerspectiveProjectionRecord& target = recordForChange();
    target.fieldOfView = degrees * kPi / 180.0;
    rebuild(target);
}

float LinkedPerspective::focalLength() const {
    const PerspectiveProjectionRecord& current = record();
    return current.focalLength / current.scaleFactor;
}

// The result is twice pi/2 less the angle of (a, focal), which stays defined at a focal length of
// 0. With a = 250 and a focal length of 250, atan2 gives pi/4 and the answer is 90 degrees.
double LinkedPerspective::fieldOfViewDegreesForFocalLength(float focalLength) const {
    const PerspectiveProjectionRecord& current = record();
    const double x = focalLength;
    const double a = static_cast<float>(current.halfWidth) / current.scaleFactor;
    const double b = std::sqrt(x * x + a * a);
    return (1.5707963267948966 - std::atan2(x / b, a / b)) * 2.0 * 180.0 / kPi;
}

void LinkedPerspective::setProjectionCenter(float x, float y) {
    PerspectiveProjectionRecord& target = recordForChange();
    target.centerX = x;
    target.centerY = y;
    rebuild(target);
}

void LinkedPerspective::projectionMatrix(Matrix3DRef out) const {
    const PerspectiveProjectionRecord& current = record();
    matrix3DCopy(out, current.projection);
    const float toPixels = 1.0f / current.scaleFactor;
    // Only the copy in out is scaled; the record stays in device units. At scale factor 4,
    // toPixels is 0.25.
    matrix3DScale(out, false, toPixels, toPixels, 1.0f);
}

void LinkedPerspective::rebuild(PerspectiveProjectionRecord& target) {
    int32_t width = kDefaultArea;
    int32_t height = kDefaultArea;
    int32_t scale = kDefaultScale;
    MATRIX device = unitScale();
    if (owner_ != nullptr) {
        const SRECT stage = owner_->ownerStageRect();
        width = wrappingSub(stage.xmax, stage.xmin);
        height = wrappingSub(stage.ymax, stage.ymin);
        scale = owner_->ownerScaleFactor();
        device = owner_->ownerDeviceMatrix();
    }
    // The centre is kept in pixels; the set-up places it in device units.
    target.scaledCenterX = target.centerX * static_cast<float>(scale);
    target.scaledCenterY = target.centerY * static_cast<float>(scale);
    // The scaled centre has to be stored by now, since perspectiveSetUp works from the record.
    target.setUp = false;
    perspectiveSetUp(target, width, height, scale, device);
    if (&target != &own_) own_ = target;
}

}  // namespace lumio
