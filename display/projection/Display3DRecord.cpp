/*
 * Projects a flat rectangle through a 3D matrix and a perspective projection into device bounds,
 * and finds the way back from device points to the plane. Bounds are made by moving the corners
 * into the projection's space, clipping them at a near plane, projecting and dividing by w, then
 * clipping again at the device limits. When asked to keep the result, the record also stores the
 * clipped polygon and a texel mapping built from the unclipped corners. Points are row vectors
 * multiplied from the left, so translation sits in elements 12 to 14.
 */
#include "display/projection/Display3DRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

float componentOf(const Float4& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

Float4 cross3(const Float4& a, const Float4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float dot3(const Float4& a, const Float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Float4 scaled3(const Float4& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }

Float4 minus3(const Float4& a, const Float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// (p.x, p.y, p.z, p.w)·m, all four components.
Float4 transformHomogeneous(ConstMatrix3DRef m, const Float4& p) {
    Float4 out;
    out.x = p.x * m[0] + p.y * m[4] + p.z * m[8] + p.w * m[12];
    out.y = p.x * m[1] + p.y * m[5] + p.z * m[9] + p.w * m[13];
    out.z = p.x * m[2] + p.y * m[6] + p.z * m[10] + p.w * m[14];
    out.w = p.x * m[3] + p.y * m[7] + p.z * m[11] + p.w * m[15];
    return out;
}

// (width - 1) in 16.16 for a bitmap side the software path scales by, else 1.
float textureExtentFor(int32_t side, bool gpu) {
    if (gpu || side < 2 || side > 32767) return 1.0f;
    return static_cast<float>((side - 1) * 65536);
}

// The perspective-correct mapping from device pixels to texels of the plane through origin with
// edges u and v, for the cached bitmap and the projection parameters of the path in use.
Display3DTexelMapping buildTexelMapping(const Float4& origin, const Float4& u, const Float4& v,
                                        const Display3DCacheInfo& cache, const PerspectiveProjectionRecord& p) {
    Display3DTexelMapping mapping;
    // n is the plane's normal, and its squared length det scales the two vectors below. After that
    // division a·u = 1 and a·v = 0, while b·u = 0 and b·v = 1, so a and b read off how far a point
    // lies along each edge.
    const Float4 n = cross3(u, v);
    const float det = dot3(n, n);
    Float4 a = cross3(v, n);
    Float4 b = scaled3(cross3(u, n), -1.0f);
    float eU = textureExtentFor(cache.width, cache.gpu);
    float eV = textureExtentFor(cache.height, cache.gpu);
    if (det != 0.0f) {
        a = scaled3(a, 1.0f / det);
        b = scaled3(b, 1.0f / det);
    } else {
        // Parallel or zero-length edges span no plane. The division is skipped and both extents
        // fall back to 1, which makes the stored limits 0.
        eU = eV = 1.0f;
    }
    // A software side of 256 gives 255 * 65536 - 1 = 16711679. On the GPU path the extent is 1, so
    // the limit is 0 and the mapping yields fractions of an edge.
    mapping.textureExtentU = static_cast<int32_t>(eU) - 1;
    mapping.textureExtentV = static_cast<int32_t>(eV) - 1;
    // A ray D from the eye meets the plane at D * g / (n·D). Its position along u is therefore (g
    // * (a·D) - (a·origin) * (n·D)) / (n·D), which is why row2 holds n as the common divisor.
    const float g = dot3(origin, n);
    Float4 row0 = scaled3(a, g * eU);
    Float4 row1 = scaled3(b, g * eV);
    Float4 row2 = n;
    const auto& m = p.projection;
    float k[4];
    if (cache.gpu) {
        // These undo the projection's scale and centre, turning device x into the ray's (x - m[8])
        // / m[0]. The software form gives (c * x - m[8]) / m[0], as its x is smaller by the scale
        // factor c. Other projection elements play no part.
        k[0] = 1.0f / m[0], k[1] = -m[8], k[2] = 1.0f / m[5], k[3] = -m[9];
    } else {
        const float c = p.scaleFactor;
        k[0] = c / m[0], k[1] = -m[8] / c, k[2] = c / m[5], k[3] = -m[9] / c;
    }
    for (Float4* row : {&row0, &row1, &row2}) {
        row->x *= k[0];
        row->y *= k[2];
        row->z += row->x * k[1] + row->y * k[3];
    }
    // Takes off the origin's own share, so the rectangle's origin corner maps to texel 0. Both
    // rows use row2 after the loop has put it in device terms.
    row0 = minus3(row0, scaled3(row2, dot3(origin, a) * eU));
    row1 = minus3(row1, scaled3(row2, dot3(origin, b) * eV));
    mapping.rows = {row0, row1, row2};
    return mapping;
}

// Clips the projected polygon to the device limits that its bounds crossed, in the fixed order.
int clipToDeviceLimits(Float4* points, int count, uint32_t crossed) {
    struct Limit {
        uint32_t bit;
        int axis;
        float limit;
        bool keepAbove;
    };
    // The bits are those projectedPointBounds returns and must stay in step with it.
    static constexpr Limit kDeviceLimitPlanes[] = {
        {1, 0, -Display3DRecord::kDeviceLimit, true},
        {2, 0, Display3DRecord::kDeviceLimit, false},
        {4, 1, -Display3DRecord::kDeviceLimit, true},
        {8, 1, Display3DRecord::kDeviceLimit, false},
    };
    Float4 scratch[Display3DRecord::kMaxClippedPoints];
    for (const Limit& plane : kDeviceLimitPlanes) {
        if ((crossed & plane.bit) == 0) continue;
        // The clipper reads its input while it writes, so it needs a separate output that is
        // copied back. A convex polygon gains at most one point per plane: a quad can reach 5 at
        // the near plane and 9 after these four.
        count = clipPolygonToPlane(points, count, plane.axis, plane.limit, plane.keepAbove, scratch);
        std::copy(scratch, scratch + count, points);
    }
    return count;
}

}  // namespace

bool Display3DTexelMapping::texelAt(float x, float y, float& u, float& v) const {
    const auto eval = [x, y](const Float4& row) { return row.x * x + row.y * y + row.z; };
    const float w = eval(rows[2]);
    // On this line the rays run parallel to the plane; u and v are left unwritten.
    if (w == 0.0f) return false;
    u = eval(rows[0]) / w;
    v = eval(rows[1]) / w;
    return true;
}

Display3DRecord::Display3DRecord() {
    matrix3DSetDiagonal(matrix, 1.0f);
    matrix3DSetDiagonal(concatenatedMatrix, 1.0f);
}

// Walks the polygon's edges, keeping each point on the wanted side and adding a point where an
// edge crosses the plane. Points exactly on the plane count as kept. The input and output must not
// overlap, and points beyond kMaxClippedPoints are dropped.
int clipPolygonToPlane(const Float4* in, int count, int axis, float limit, bool keepAbove, Float4* out) {
    const auto kept = [&](const Float4& p) {
        const float c = componentOf(p, axis);
        return keepAbove ? c >= limit : c <= limit;
    };
    int written = 0;
    const auto emit = [&](const Float4& p) {
        if (written < Display3DRecord::kMaxClippedPoints) out[written++] = p;
    };
    for (int i = 0; i < count; ++i) {
        const Float4& p0 = in[i];
        const Float4& p1 = in[(i + 1) % count];
        const bool keep0 = kept(p0), keep1 = kept(p1);
        if (keep0) emit(p0);
        if (keep0 == keep1) continue;
        // Interpolate from the kept end towards the other, to the plane.
        const Float4& from = keep0 ? p0 : p1;
        const Float4& to = keep0 ? p1 : p0;
        const float a0 = componentOf(from, axis), a1 = componentOf(to, axis);
        // The ends lie on different sides, so a0 and a1 differ. With limit 10, a0 = 30 and a1 = 5,
        // t is 20 / 25 = 0.8, and 30 - 25 * 0.8 lands on 10.
        const float t = std::fabs((limit - a0) / (a1 - a0));
        Float4 hit{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                   from.w + (to.w - from.w) * t};
        // Sets the coordinate exactly, since a rounding error could leave the point just past the
        // limit and have it reported as crossing again.
        if (axis == 0) hit.x = limit;
        if (axis == 1) hit.y = limit;
        if (axis == 2) hit.z = limit;
        emit(hit);
    }
    return written;
}

// Measures the points, snaps the box outwards and returns one bit for each device limit crossed.
// It also widens p's minZ and maxZ, which are not reset here and so gather over successive calls.
// It needs at least one point, or the extreme starting values would become the bounds.
uint32_t projectedPointBounds(PerspectiveProjectionRecord& p, const Float4* points, int count, SRECT& out) {
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    for (int i = 0; i < count; ++i) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
        p.minZ = std::min(p.minZ, points[i].z);
        p.maxZ = std::max(p.maxZ, points[i].z);
    }
    const int32_t r = std::max(1, saturatingRound(p.scaleFactor));
    // The mask rounds to multiples of r only when r is a power of two. With r = 4, 13 snaps down
    // to 12 and up to 16, and -13 down to -16 and up to -12.
    const auto snapDown = [r](float value) { return saturatingRound(value) & -r; };
    const auto snapUp = [r](float value) {
        return static_cast<int32_t>((static_cast<int64_t>(saturatingRound(value)) + r - 1) & -static_cast<int64_t>(r));
    };
    out = {snapDown(minX), snapUp(maxX), snapDown(minY), snapUp(maxY)};
    uint32_t crossed = 0;
    // The tests use the unsnapped values, so snapping alone cannot trigger a clip.
    if (minX < -Display3DRecord::kDeviceLimit) crossed |= 1;
    if (maxX > Display3DRecord::kDeviceLimit) crossed |= 2;
    if (minY < -Display3DRecord::kDeviceLimit) crossed |= 4;
    if (maxY > Display3DRecord::kDeviceLimit) crossed |= 8;
    return crossed;
}

// Returns false for a missing projection, an empty rectangle or flat projected bounds. A polygon
// clipped away entirely returns true with an all-zero rectangle, so callers must tell the two
// apart. The early exit leaves the kept fields unchanged even when keep is set.
bool Display3DRecord::projectBounds(PerspectiveProjectionRecord* p, const SRECT& rect, SRECT& out, bool keep,
                                    const Display3DCacheInfo& cache) {
    // Nothing to project: no projection or a flat rectangle.
    if (p == nullptr || rect.isEmpty() || rect.xmin == rect.xmax || rect.ymin == rect.ymax) {
        out.setEmpty();
        return false;
    }
    // The corners, in the order (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin, ymin), into the
    // projection's space.
    const float corners[4][2] = {{static_cast<float>(rect.xmin), static_cast<float>(rect.ymax)},
                                 {static_cast<float>(rect.xmax), static_cast<float>(rect.ymax)},
                                 {static_cast<float>(rect.xmax), static_cast<float>(rect.ymin)},
                                 {static_cast<float>(rect.xmin), static_cast<float>(rect.ymin)}};
    Float4 quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = matrix3DTransformVector(concatenatedMatrix, corners[i][0], corners[i][1], 0.0f);
    if (keep) {
        // quad[3] is (xmin, ymin), so u runs along the x edge to quad[2] and v along the y edge to
        // quad[0].
        mapping = buildTexelMapping(quad[3], minus3(quad[2], quad[3]), minus3(quad[0], quad[3]), cache, *p);
        projection = p;
    }
    // Keep what lies beyond the near plane.
    Float4 scratch[kMaxClippedPoints];
    // Without keep the work happens in scratch and the record's own fields stay as they were.
    Float4* points = keep ? clippedPoints.data() : scratch;
    // This clip works on z before projection, ahead of the division by w. A focal length of 500
    // puts the near plane at z = 25.
    int count = clipPolygonToPlane(quad, 4, 2, p->focalLength / 20.0f, true, points);
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            Float4 q = transformHomogeneous(p->projection, points[i]);
            if (q.w != 0.0f) {
                q.x /= q.w;
                q.y /= q.w;
            }
            points[i] = q;
        }
        SRECT bounds;
        const uint32_t crossed = projectedPointBounds(*p, points, count, bounds);
        // The first bounds serve only to find the crossed limits; the result is measured again
        // from the clipped points.
        if (crossed != 0) count = clipToDeviceLimits(points, count, crossed);
    }
    if (keep) clippedCount = static_cast<uint8_t>(count);
    if (count == 0) {
        out = {0, 0, 0, 0};
        if (keep) projectedDeviceBounds = out;
        return true;
    }
    (void)projectedPointBounds(*p, points, count, out);
    const bool flat = out.xmin == out.xmax || out.ymin == out.ymax;
    if (flat) out.setEmpty();
    if (keep) projectedDeviceBounds = out;
    return !flat;
}

bool planePointAtDevice(ConstMatrix3DRef matrix, const PerspectiveProjectionRecord& projection, double x, double y,
                        double& localX, double& localY) {
    Matrix3DValues q{};
    matrix3DMultiply(q, matrix, projection.projection);
    // (u, v, 0, 1)·q projects to (x, y): two linear equations in u and v.
    const double a = q[0] - x * q[3], b = q[4] - x * q[7], e = x * q[15] - q[12];
    const double c = q[1] - y * q[3], d = q[5] - y * q[7], f = y * q[15] - q[13];
    const double determinant = a * d - b * c;
    // Zero means the equations have no single solution; localX and localY stay unwritten. They are
    // written, however, when the final test on W returns false.
    if (determinant == 0.0) return false;
    localX = (e * d - b * f) / determinant;
    localY = (a * f - e * c) / determinant;
    // The point must lie in front of the eye.
    return localX * q[3] + localY * q[7] + q[15] > 0.0;
}

}  // namespace lumio
