#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SRECT.h"

namespace lumio {

// What a PerspectiveProjection linked to a display object needs of that object. The display
// list's nodes implement it; the projection keeps the owner only while linked.
class PerspectiveOwner {
public:
    virtual ~PerspectiveOwner() = default;

    // The object's perspective record, or null when it has none.
    [[nodiscard]] virtual PerspectiveProjectionRecord* ownerPerspective() = 0;
    // Before a setter changes the object's record: the object is invalidated.
    virtual void ownerPerspectiveChanging() = 0;
    // The viewport a record is rebuilt for: the stage rectangle in twips, the render state's scale
    // factor (device units per pixel) and the stage-to-device matrix.
    [[nodiscard]] virtual SRECT ownerStageRect() const = 0;
    [[nodiscard]] virtual int32_t ownerScaleFactor() const = 0;
    [[nodiscard]] virtual MATRIX ownerDeviceMatrix() const = 0;
};

}  // namespace lumio
