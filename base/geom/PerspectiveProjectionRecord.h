#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/SRECT.h"

namespace lumio {

// The perspective of a display object, of a script PerspectiveProjection object or of the stage:
// field of view and projection centre, and the matrices built from them for a viewport. Coordinates
// of the matrices are device units of the projection: pixels times scaleFactor.
struct PerspectiveProjectionRecord {
    static constexpr double kDefaultFieldOfView = 0.9599310885968813;  // 55 degrees

    // The default: a 500 x 500 pixel viewport centred at (250, 250), 55 degrees, scale factor 4,
    // set up with the identity matrix.
    PerspectiveProjectionRecord();

    // A copy of source's values, set up again for the same viewport under deviceMatrix.
    [[nodiscard]] static PerspectiveProjectionRecord copyOf(const PerspectiveProjectionRecord& source,
                                                            const MATRIX& deviceMatrix = MATRIX{});
    // The stage's default projection for a stage rectangle in twips; left to be set up again with
    // the matrix of its next use.
    [[nodiscard]] static PerspectiveProjectionRecord fromStageRect(const MATRIX& deviceMatrix, int32_t scaleFactor,
                                                                   const SRECT& stage, double fieldOfViewDegrees);

    Matrix3DValues projection{};
    float scaleFactor = 4.0f;
    int32_t halfWidth = 1000;
    int32_t halfHeight = 1000;
    float centerX = 250.0f;
    float centerY = 250.0f;
    float scaledCenterX = 1000.0f;
    float scaledCenterY = 1000.0f;
    double fieldOfView = kDefaultFieldOfView;
    float focalLength = 0.0f;
    Matrix3DValues stageProjection{};
    float minZ = 0.0f;
    float maxZ = 0.0f;
    bool setUp = false;
};

// Builds the record's matrices for a viewport of width x height twips at scaleFactor device units
// per pixel under deviceMatrix, once: nothing happens while setUp is set.
void perspectiveSetUp(PerspectiveProjectionRecord& record, int32_t width, int32_t height, int32_t scaleFactor,
                      const MATRIX& deviceMatrix);

}  // namespace lumio
