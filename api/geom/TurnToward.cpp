/*
 * Combines two look-at matrices built in locals; m is written in the last step, after both have
 * succeeded.
 */
#include "api/geom/TurnToward.h"

namespace lumio {

bool matrix3DTurnToward(Matrix3DRef m, const Float4& target, const Float4& at, const Float4& up) {
    Matrix3DValues turned;
    matrix3DCopy(turned, m);
    if (!matrix3DPointAt(turned, target, {0.0f, -1.0f, 0.0f, 0.0f})) return false;
    Matrix3DValues local;
    matrix3DSetDiagonal(local, 1.0f);
    if (!matrix3DPointAt(local, at, up)) return false;
    // The transpose serves as the inverse because local is a pure rotation.
    matrix3DTranspose(local);
    matrix3DMultiply(m, local, turned);
    return true;
}

}  // namespace lumio
