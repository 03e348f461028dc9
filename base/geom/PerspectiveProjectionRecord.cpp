#include "base/geom/PerspectiveProjectionRecord.h"

#include <cmath>

#include "base/geom/FixedMath.h"

namespace lumio {

PerspectiveProjectionRecord::PerspectiveProjectionRecord() {
    perspectiveSetUp(*this, 10000, 10000, 4, MATRIX{});
    minZ = maxZ = 0.0f;
}

PerspectiveProjectionRecord PerspectiveProjectionRecord::copyOf(const PerspectiveProjectionRecord& source,
                                                                const MATRIX& deviceMatrix) {
    PerspectiveProjectionRecord record = source;
    record.setUp = false;
    // The viewport in twips back from the half sizes; a scale factor below 1 (never set up) counts
    // as 1 so that the division stays defined.
    const float scale = source.scaleFactor;
    const int32_t factor = std::isfinite(scale) && scale >= 1.0f ? saturatingTruncate(scale) : 1;
    const int32_t width = wrappingMul(wrappingMul(2, source.halfWidth) / factor, 20);
    const int32_t height = wrappingMul(wrappingMul(2, source.halfHeight) / factor, 20);
    perspectiveSetUp(record, width, height, factor, deviceMatrix);
    return record;
}

PerspectiveProjectionRecord PerspectiveProjectionRecord::fromStageRect(const MATRIX& deviceMatrix,
                                                                       int32_t scaleFactor, const SRECT& stage,
                                                                       double fieldOfViewDegrees) {
    PerspectiveProjectionRecord record;
    const int32_t width = wrappingSub(stage.xmax, stage.xmin), height = wrappingSub(stage.ymax, stage.ymin);
    record.fieldOfView = fieldOfViewDegrees * 0.017453292519943295;
    record.scaleFactor = static_cast<float>(scaleFactor);
    record.centerX = static_cast<float>(width) / 40.0f;
    record.centerY = static_cast<float>(height) / 40.0f;
    record.scaledCenterX = record.centerX * record.scaleFactor;
    record.scaledCenterY = record.centerY * record.scaleFactor;
    record.setUp = false;
    perspectiveSetUp(record, width, height, scaleFactor, deviceMatrix);
    // The next use sets the record up again with the matrix it then has.
    record.setUp = false;
    record.minZ = record.maxZ = 0.0f;
    return record;
}

void perspectiveSetUp(PerspectiveProjectionRecord& record, int32_t width, int32_t height, int32_t scaleFactor,
                      const MATRIX& deviceMatrix) {
    if (record.setUp) return;
    // Half the viewport in device units.
    record.halfWidth = wrappingMul(scaleFactor, width) / 40;
    record.halfHeight = wrappingMul(scaleFactor, height) / 40;
    // The perspective: w takes z, x and y scaled by the cotangent of half the field of view.
    const float halfWidth = static_cast<float>(record.halfWidth), halfHeight = static_cast<float>(record.halfHeight);
    record.focalLength = matrix3DProjection(record.projection, true, halfWidth, halfHeight, record.fieldOfView);
    record.scaleFactor = static_cast<float>(scaleFactor);
    record.stageProjection = record.projection;
    // From the unit viewport to device units under the device matrix, moved to the centre in the
    // viewport's own axes.
    MATRIX viewport;
    viewport.setScaleFloat(halfWidth, halfHeight);
    MATRIX device = deviceMatrix;
    MATRIX toDevice;
    MATRIX::concat(viewport, device, toDevice);
    Matrix3DValues placement;
    matrix3DFromMATRIX(placement, toDevice);
    const float towardX = record.scaledCenterX / halfWidth, towardY = record.scaledCenterY / halfHeight;
    for (int k = 0; k < 4; ++k) placement[12 + k] += towardX * placement[k] + towardY * placement[4 + k];
    matrix3DMultiply(record.projection, record.projection, placement);
    // The stage's projection takes the viewport scale alone.
    Matrix3DValues viewportScale;
    matrix3DFromMATRIX(viewportScale, viewport);
    matrix3DMultiply(record.stageProjection, record.stageProjection, viewportScale);
    record.setUp = true;
}

}  // namespace lumio
