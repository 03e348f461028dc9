#pragma once

#include "base/geom/Matrix3DMath.h"

namespace lumio {

// What a Matrix3D linked to a display object needs of that object. The display list's nodes
// implement it; the matrix keeps the owner only while linked.
class Matrix3DOwner {
public:
    virtual ~Matrix3DOwner() = default;

    // The object's 3D matrix (translation in twips), or null when the object no longer has 3D
    // transform data.
    [[nodiscard]] virtual Matrix3DValues* ownerMatrix3D() = 0;
    // After the matrix was written: the object is invalidated, its 3D state marked changed and its
    // cached 3D result dropped.
    virtual void ownerMatrix3DChanged() = 0;
};

}  // namespace lumio
