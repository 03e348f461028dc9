#include "display/paths/TriangleMapping.h"

namespace lumio {

AffineCoefficients solveAffine(const TrianglePoints& p, float q0, float q1, float q2) {
    const float d = 1.0f / ((p.x1 - p.x0) * (p.y2 - p.y0) - (p.y1 - p.y0) * (p.x2 - p.x0));
    const float dq1 = q1 - q0, dq2 = q2 - q0;
    return {
        d * ((p.y2 - p.y0) * dq1 - (p.y1 - p.y0) * dq2),
        d * ((p.x1 - p.x0) * dq2 - (p.x2 - p.x0) * dq1),
        q0 + dq1 * (d * ((p.x2 - p.x0) * p.y0 - (p.y2 - p.y0) * p.x0)) +
            dq2 * (d * ((p.y1 - p.y0) * p.x0 - (p.x1 - p.x0) * p.y0)),
    };
}

float triangleOrientation(const TrianglePoints& p) {
    return (p.x1 - p.x0) * (p.y2 - p.y1) - (p.y1 - p.y0) * (p.x2 - p.x1);
}

bool isCulled(const TrianglePoints& p, int32_t culling) {
    if (culling == 0) return false;
    return !(triangleOrientation(p) * static_cast<float>(culling) < 0);
}

}  // namespace lumio
