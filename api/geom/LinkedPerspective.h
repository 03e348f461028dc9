#pragma once

#include "base/geom/Matrix3DMath.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "api/geom/PerspectiveOwner.h"

namespace lumio {

// The state of a script PerspectiveProjection: a record of its own and the display object it is
// linked to, if any. Reads and changes go to the owner's record when the owner has one, else to the
// own record; after a change through the owner's record its values are copied into the own record,
// so that the object keeps them once unlinked. The setters' range checks are the natives' business.
class LinkedPerspective {
public:
    // Without an owner a record is set up for a 10000 x 10000 twip area at scale 4 under a unit
    // scale matrix.
    static constexpr int32_t kDefaultArea = 10000;
    static constexpr int32_t kDefaultScale = 4;

    // The script constructor's step: the own record set up for the default viewport.
    void setUpOwnRecord();

    [[nodiscard]] PerspectiveOwner* owner() const { return owner_; }
    void link(PerspectiveOwner* owner) { owner_ = owner; }

    // The record reads see.
    [[nodiscard]] const PerspectiveProjectionRecord& record() const;

    [[nodiscard]] double fieldOfViewDegrees() const;
    void setFieldOfViewDegrees(double degrees);
    // Device focal value over the scale factor: pixels.
    [[nodiscard]] float focalLength() const;
    // The field of view, in degrees, whose focal length is the given one: 2·atan(a / focal) with a
    // the record's half width in pixels.
    [[nodiscard]] double fieldOfViewDegreesForFocalLength(float focalLength) const;
    // The record's projection centre, in pixels.
    [[nodiscard]] float projectionCenterX() const { return record().centerX; }
    [[nodiscard]] float projectionCenterY() const { return record().centerY; }
    void setProjectionCenter(float x, float y);
    // The record's projection matrix scaled back from device units to pixels in x and y.
    void projectionMatrix(Matrix3DRef out) const;

private:
    // The record a setter changes; the owner is told first when it is the owner's.
    [[nodiscard]] PerspectiveProjectionRecord& recordForChange();
    // Sets the record up again for the owner's viewport (the defaults without an owner) with its
    // field of view and centre, then copies an owner's record into the own one.
    void rebuild(PerspectiveProjectionRecord& record);

    PerspectiveProjectionRecord own_;
    PerspectiveOwner* owner_ = nullptr;
};

}  // namespace lumio
