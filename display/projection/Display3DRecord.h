#pragma once

#include <array>
#include <cstdint>

#include "base/geom/Matrix3DMath.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SRECT.h"

namespace lumio {

// What the projection needs of the bitmap cache a 3D object is drawn through: the cached bitmap's
// size in pixels and whether the stage composites on the GPU.
struct Display3DCacheInfo {
    int32_t width = 0;
    int32_t height = 0;
    bool gpu = false;
};

// Device pixel to cached-bitmap texel mapping: for a pixel (X, Y), w = rows[2]·(X, Y, 1), then
// u = rows[0]·(X, Y, 1) / w and v = rows[1]·(X, Y, 1) / w, in 16.16 texels (or plain units when the
// extent is 1). The fourth float of each row stays 0.
struct Display3DTexelMapping {
    std::array<Float4, 3> rows{};
    int32_t textureExtentU = 0;
    int32_t textureExtentV = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    // The texel (u, v) of a device pixel; false where the pixel's ray runs parallel to the plane.
    [[nodiscard]] bool texelAt(float x, float y, float& u, float& v) const;
};

// The 3D state of a display node: its 4x4 matrix relative to its parent, the matrix from its local
// space to its projection's space, the decomposition cache, and what the last projection left
// behind (the clipped polygon, the projected device bounds and the texel mapping).
struct Display3DRecord {
    static constexpr int kMaxClippedPoints = 10;
    // Projected coordinates are kept within this many device units of the origin.
    static constexpr float kDeviceLimit = 16382.0f;

    Display3DRecord();

    Matrix3DValues matrix{};
    Matrix3DValues concatenatedMatrix{};
    double rotationX = 0.0, rotationY = 0.0, rotationZ = 0.0;
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    bool decompositionValid = true;

    std::array<Float4, kMaxClippedPoints> clippedPoints{};
    uint8_t clippedCount = 0;
    // The projection the last projection used; owned elsewhere.
    const PerspectiveProjectionRecord* projection = nullptr;
    // The projected device bounds the hit mapping checks, empty until a projection keeps them.
    SRECT projectedDeviceBounds;
    Display3DTexelMapping mapping;

    // The device bounds of rect (local twips) projected through concatenatedMatrix and p. False with
    // out empty when there is no projection, rect is flat, or the projection is flat; true with
    // (0, 0, 0, 0) when the whole rectangle lies in front of the near plane. With keep, the clipped
    // polygon, the texel mapping for cache and the projected device bounds are stored too.
    bool projectBounds(PerspectiveProjectionRecord* p, const SRECT& rect, SRECT& out, bool keep,
                       const Display3DCacheInfo& cache);
};

// Clips a polygon of count points against one plane of coordinate axis (0 x, 1 y, 2 z), keeping the
// side >= limit (keepAbove) or <= limit; returns the count written to out (at most
// kMaxClippedPoints). Crossing edges add a point on the plane with the other coordinates
// interpolated from the kept end.
int clipPolygonToPlane(const Float4* in, int count, int axis, float limit, bool keepAbove, Float4* out);

// The bounds of projected points snapped outward to multiples of p's rounded scale factor; p's minZ
// and maxZ take in every point's z. Returns which limits were passed: 1 x below -16382, 2 x above
// 16382, 4 y below, 8 y above.
uint32_t projectedPointBounds(PerspectiveProjectionRecord& p, const Float4* points, int count, SRECT& out);

// The local point (twips) of a plane mapped by matrix (local twips to projection space) and
// projection whose projection falls on device point (x, y) in device units; false when the point's
// ray misses the plane's front.
[[nodiscard]] bool planePointAtDevice(ConstMatrix3DRef matrix, const PerspectiveProjectionRecord& projection,
                                      double x, double y, double& localX, double& localY);

}  // namespace lumio
