#include "render/gpu/tess/GPUShape.h"

#include "render/gpu/tess/FillTessellator.h"
#include "render/gpu/tess/MeshOutline.h"

#include "base/geom/SaturatingConversion.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

constexpr int32_t kMaxTolerance = 1 << 24;
constexpr int32_t kMaxFlattenDepth = 7;

struct ShapePoint {
    float x, y;
};

// Appends the points of a quadratic after its start, halving until the curve's midpoint lies within
// the tolerance (squared) of the chord's midpoint.
void flattenQuadratic(ShapePoint p0, ShapePoint c, ShapePoint p1, float tolerance, int32_t depth,
                      std::vector<ShapePoint>& out) {
    const float dx = (2.0f * c.x - p0.x - p1.x) * 0.25f;
    const float dy = (2.0f * c.y - p0.y - p1.y) * 0.25f;
    if (depth >= kMaxFlattenDepth || dx * dx + dy * dy <= tolerance) {
        out.push_back(p1);
        return;
    }
    const ShapePoint a{(p0.x + c.x) * 0.5f, (p0.y + c.y) * 0.5f};
    const ShapePoint b{(c.x + p1.x) * 0.5f, (c.y + p1.y) * 0.5f};
    const ShapePoint m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    flattenQuadratic(p0, a, m, tolerance, depth + 1, out);
    flattenQuadratic(m, b, p1, tolerance, depth + 1, out);
}

// The depth of halving a quarter arc of radius r until its pieces are within the tolerance.
int32_t arcDepth(float radius, float tolerance) {
    int32_t depth = 1;
    float r = radius / 4.0f;
    while (r * r > tolerance && depth < 5) {
        r /= 4.0f;
        ++depth;
    }
    return depth;
}

float strokeWidthFactor(int32_t scaleMode, const MATRIX& matrix, int32_t antialiasFactor) {
    const MATRIX::FloatLinear l = matrix.linearAsFloat();
    switch (scaleMode) {
        case 6: return 0.05f * static_cast<float>(antialiasFactor);
        case 4: return l.b + l.d;
        case 2: return l.a + l.c;
        default: return std::sqrt((l.a + l.c) * (l.a + l.c) + (l.b + l.d) * (l.b + l.d)) * 0.70710677f;
    }
}

// The device width of a stroke's line through the draw matrix (and the grid, under one).
float deviceLineWidth(const GPULineParams& line, const MATRIX& matrix, const GPUScale9Record* scale9,
                      int32_t antialias) {
    return line.width *
           strokeWidthFactor(line.scaleMode, strokeWidthMatrix(matrix, scale9, line.scaleMode), antialias);
}

// The half width a stroke gathered with the solid draws is pushed out to: at every width, the
// thinnest a device pixel wide.
float gatheredHalfWidth(float width, int32_t antialias) {
    return std::max(width * 0.5f, static_cast<float>(antialias) * 0.5f);
}

void applyMatrix(const MATRIX& m, float x, float y, float& ox, float& oy) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    ox = l.a * x + l.c * y + static_cast<float>(m.tx);
    oy = l.b * x + l.d * y + static_cast<float>(m.ty);
}

// The extent of the vertices an index list names.
GPUMeshExtent indexedExtent(const std::vector<float>& positions, const std::vector<uint16_t>& indices) {
    GPUMeshExtent extent;
    if (indices.empty()) return extent;
    extent.empty = false;
    extent.x0 = extent.x1 = positions[2 * size_t{indices[0]}];
    extent.y0 = extent.y1 = positions[2 * size_t{indices[0]} + 1];
    for (const uint16_t i : indices) {
        extent.x0 = std::min(extent.x0, positions[2 * size_t{i}]);
        extent.x1 = std::max(extent.x1, positions[2 * size_t{i}]);
        extent.y0 = std::min(extent.y0, positions[2 * size_t{i} + 1]);
        extent.y1 = std::max(extent.y1, positions[2 * size_t{i} + 1]);
    }
    return extent;
}

// The extent grown by margin, out to whole units; false when it is empty.
bool extentBounds(const GPUMeshExtent& extent, float margin, float bounds[4]) {
    if (extent.empty) return false;
    bounds[0] = std::floor(extent.x0 - margin);
    bounds[1] = std::floor(extent.y0 - margin);
    bounds[2] = std::ceil(extent.x1 + margin);
    bounds[3] = std::ceil(extent.y1 + margin);
    return true;
}

// The grid slice a shape point falls in: the point through the grid's composite matrix, compared
// with the inner rectangle as the vertex shader compares it.
size_t scale9SliceOf(const GPUScale9Record& s9, float x, float y, float& gx, float& gy) {
    applyMatrix(s9.composite, x, y, gx, gy);
    return static_cast<size_t>(
        3 * ((gy >= static_cast<float>(s9.inner.ymin) ? 1 : 0) + (gy >= static_cast<float>(s9.inner.ymax) ? 1 : 0)) +
        (gx >= static_cast<float>(s9.inner.xmin) ? 1 : 0) + (gx >= static_cast<float>(s9.inner.xmax) ? 1 : 0));
}

// The product of two linear parts: first `inner`, then `outer`.
MATRIX::FloatLinear composeLinear(const MATRIX::FloatLinear& outer, const MATRIX::FloatLinear& inner) {
    return {outer.a * inner.a + outer.c * inner.b, outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d, outer.b * inner.c + outer.d * inner.d};
}

// The linear part of the shape-to-device mapping at a shape point: the plain matrix's, or under a
// grid the composite, the point's slice and the grid's root matrix in turn (what the vertex shader
// applies there).
MATRIX::FloatLinear deviceLinearAt(const MATRIX& matrix, const GPUScale9Record* s9, float x, float y) {
    if (s9 == nullptr) return matrix.linearAsFloat();
    float gx = 0.0f, gy = 0.0f;
    const size_t slice = scale9SliceOf(*s9, x, y, gx, gy);
    return composeLinear(s9->toRoot.linearAsFloat(),
                         composeLinear(s9->slices[slice].linearAsFloat(), s9->composite.linearAsFloat()));
}

// The scale-9 mapping of a region of the shape: from where the grid's slices put the region's
// corners to where the plain draw matrix puts them, so that a bitmap or gradient stretches over
// the whole region as the grid stretches it. False when the mapping is the identity (none).
bool scale9Mapping(const float bounds[4], const MATRIX& matrix, const GPUScale9Record& s9, MATRIX& out) {
    float sliced[4] = {0, 0, 0, 0};
    float plain[4] = {0, 0, 0, 0};
    for (int corner = 0; corner < 4; ++corner) {
        const float x = bounds[(corner & 1) != 0 ? 2 : 0];
        const float y = bounds[(corner & 2) != 0 ? 3 : 1];
        float gx = 0.0f, gy = 0.0f;
        const size_t slice = scale9SliceOf(s9, x, y, gx, gy);
        float sx = 0.0f, sy = 0.0f, wx = 0.0f, wy = 0.0f, px = 0.0f, py = 0.0f;
        applyMatrix(s9.slices[slice], gx, gy, sx, sy);
        applyMatrix(s9.toRoot, sx, sy, wx, wy);
        applyMatrix(matrix, x, y, px, py);
        if (corner == 0) {
            sliced[0] = sliced[2] = wx;
            sliced[1] = sliced[3] = wy;
            plain[0] = plain[2] = px;
            plain[1] = plain[3] = py;
        }
        sliced[0] = std::min(sliced[0], wx);
        sliced[2] = std::max(sliced[2], wx);
        sliced[1] = std::min(sliced[1], wy);
        sliced[3] = std::max(sliced[3], wy);
        plain[0] = std::min(plain[0], px);
        plain[2] = std::max(plain[2], px);
        plain[1] = std::min(plain[1], py);
        plain[3] = std::max(plain[3], py);
    }
    const float sw = sliced[2] - sliced[0], sh = sliced[3] - sliced[1];
    if (!(sw > 0.0f && sh > 0.0f) || !std::isfinite(sw) || !std::isfinite(sh)) return false;
    const float a = (plain[2] - plain[0]) / sw;
    const float d = (plain[3] - plain[1]) / sh;
    const int32_t tx = saturatingRound(plain[0] - a * sliced[0]);
    const int32_t ty = saturatingRound(plain[1] - d * sliced[1]);
    if (a == 1.0f && d == 1.0f && tx == 0 && ty == 0) return false;
    out.toFloat();
    out.setValues(tx, ty, a, 0.0, 0.0, d);
    return true;
}

// Uploads through the shape's buffer, made through the renderer when there is none or when the
// one there can no longer upload (its renderer has gone).
template <typename Upload>
bool uploadShapeBuffer(std::unique_ptr<GPUBuffer>& buffer, IGPURenderInterface& renderer, GPUBuffer::Kind kind,
                       const Upload& upload) {
    if (buffer && upload(*buffer)) return true;
    buffer = renderer.createBuffer(kind);
    return buffer && upload(*buffer);
}

}  // namespace

int32_t GPUShape::toleranceFor(const MATRIX& matrix, int32_t antialiasFactor) {
    const MATRIX::FloatLinear l = matrix.linearAsFloat();
    const float s2 = std::max(l.a * l.a + l.b * l.b, l.c * l.c + l.d * l.d);
    if (s2 == 0.0f) return kMaxTolerance;
    const float half = static_cast<float>(antialiasFactor) * 0.5f;
    return static_cast<int32_t>(std::min<float>(static_cast<float>(kMaxTolerance), half * half / s2));
}

void GPUShape::setFillRecord(size_t index, std::shared_ptr<GPURenderParams> record) {
    if (index == fills_.size()) fills_.push_back(nullptr);
    if (index < fills_.size()) fills_[index] = std::move(record);
}

void GPUShape::setLineRecord(size_t index, std::shared_ptr<GPULineParams> record) {
    if (index == lines_.size()) lines_.push_back(nullptr);
    if (index < lines_.size()) {
        lines_[index] = std::move(record);
        if (lines_[index]) strokeRadius_ = std::max(strokeRadius_, lines_[index]->width * 0.5f);
    }
}

uint16_t GPUShape::addVertex(float x, float y, float nx, float ny) {
    positions_.insert(positions_.end(), {x, y});
    normals_.insert(normals_.end(), {nx, ny});
    return static_cast<uint16_t>(positions_.size() / 2 - 1);
}

void GPUShape::flattenEdges(int32_t tolerance) {
    positions_.clear();
    normals_.clear();
    std::vector<ShapePoint> points;
    for (GPUEdge& e : edges_) {
        points.clear();
        const ShapePoint p0{static_cast<float>(e.x0), static_cast<float>(e.y0)};
        const ShapePoint p1{static_cast<float>(e.x1), static_cast<float>(e.y1)};
        points.push_back(p0);
        if ((e.flags & GPUEdge::kStraight) != 0) {
            points.push_back(p1);
        } else {
            flattenQuadratic(p0, {static_cast<float>(e.cx), static_cast<float>(e.cy)}, p1,
                             static_cast<float>(tolerance), 0, points);
        }
        e.firstPoint = static_cast<uint16_t>(std::min<size_t>(positions_.size() / 2, 0xffff));
        e.pointCount = static_cast<uint16_t>(points.size());
        const bool stroke = (e.flags & GPUEdge::kStroke) != 0;
        // A curve's ends take the curve's own tangent (towards and from the control point), not the
        // first or last chord: the edge that meets it there, and the join between them, offset along
        // the same normal, so no wedge opens between them on the outer side.
        const ShapePoint control{static_cast<float>(e.cx), static_cast<float>(e.cy)};
        const bool curve = (e.flags & GPUEdge::kStraight) == 0;
        // Stroke edges carry their tangent's normal, then the same run again with it negated.
        for (int side = 0; side < (stroke ? 2 : 1); ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (size_t i = 0; i < points.size(); ++i) {
                float nx = 0.0f;
                float ny = 0.0f;
                if (stroke) {
                    const bool last = i + 1 == points.size();
                    const ShapePoint& a = curve && last ? control : points[i == 0 ? 0 : i - 1];
                    const ShapePoint& b = curve && i == 0 ? control : points[last ? i : i + 1];
                    nx = -(b.y - a.y) * sign;
                    ny = (b.x - a.x) * sign;
                }
                positions_.insert(positions_.end(), {points[i].x, points[i].y});
                normals_.insert(normals_.end(), {nx, ny});
            }
        }
    }
}

bool GPUShape::triangulateFills() {
    for (GPUFillMesh& mesh : fillMeshes_) {
        mesh.triangles.clear();
        std::vector<FillSegment> segments;
        for (const auto& [index, leftSide] : mesh.edges) {
            const GPUEdge& e = edges_[index];
            // The outline runs as the edge was drawn; the style on its left winds the other way.
            const bool reversed = (e.flags & GPUEdge::kReversed) != 0;
            const int32_t winding = (reversed ? -1 : 1) * (leftSide ? -1 : 1);
            for (uint16_t i = 0; i + 1 < e.pointCount; ++i) {
                const size_t a = 2 * (size_t{e.firstPoint} + i);
                segments.push_back({positions_[a], positions_[a + 1], positions_[a + 2], positions_[a + 3], winding});
            }
        }
        const size_t before = positions_.size();
        if (!FillTessellator::tessellate(segments, mesh.evenOdd, positions_, mesh.triangles, kMaxVertices)) {
            return false;
        }
        normals_.resize(normals_.size() + (positions_.size() - before), 0.0f);
        mesh.extent = indexedExtent(positions_, mesh.triangles);
        joinSamePlaces(positions_, mesh.triangles);
        mesh.outline = fillOutline(positions_, mesh.triangles);
    }
    return true;
}

void GPUShape::addRoundFan(float x, float y, float nx, float ny, float tx, float ty, int32_t depth,
                           GPUStrokeMesh& mesh) {
    // A half disc from n through the outward tangent t to −n, as a fan around a centre vertex.
    const float nl = std::hypot(nx, ny);
    const float tl = std::hypot(tx, ty);
    if (nl == 0.0f || tl == 0.0f) return;
    const uint16_t centre = addVertex(x, y, 0.0f, 0.0f);
    const int32_t steps = 2 << depth;
    uint16_t previous = 0;
    for (int32_t i = 0; i <= steps; ++i) {
        const float angle = 3.14159265f * static_cast<float>(i) / static_cast<float>(steps);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const uint16_t v = addVertex(x, y, nx / nl * c + tx / tl * s, ny / nl * c + ty / tl * s);
        if (i > 0) mesh.triangles.insert(mesh.triangles.end(), {centre, previous, v});
        previous = v;
    }
}

void GPUShape::capEnd(const GPUEdge& e, bool pathStart, float& px, float& py, float& tx, float& ty) const {
    // The path start of an unreversed edge is its normalised start.
    const bool atFirst = pathStart != ((e.flags & GPUEdge::kReversed) != 0);
    const size_t h = e.firstPoint;
    const size_t n = e.pointCount;
    const size_t p = 2 * (atFirst ? h : h + n - 1);
    const size_t q = 2 * (atFirst ? h + 1 : h + n - 2);
    px = positions_[p];
    py = positions_[p + 1];
    // The end's own tangent, as its normal holds it (a curve's differs from its end chord), pointing
    // out of the stroke; the chord when the normal vanished.
    const float nx = normals_[p];
    const float ny = normals_[p + 1];
    const float sign = atFirst ? -1.0f : 1.0f;
    tx = ny * sign;
    ty = -nx * sign;
    if (tx == 0.0f && ty == 0.0f) {
        tx = px - positions_[q];
        ty = py - positions_[q + 1];
    }
}

void GPUShape::buildDeviceStrokeParts(const GPUStrokeMesh& mesh, const GPULineParams& line, const MATRIX& matrix,
                                      const GPUScale9Record* scale9, float half, DeviceStrokeParts& out) const {
    out.positions.clear();
    out.normals.clear();
    out.triangles.clear();
    if (line.startCap != GPULineCap::Square && line.endCap != GPULineCap::Square && line.join != GPULineJoin::Miter) {
        return;
    }
    // The linear part of the mapping at the point being built (under a grid, that of its slice).
    MATRIX::FloatLinear l{};
    float det = 0.0f;
    auto mappingAt = [&](float x, float y) {
        l = deviceLinearAt(matrix, scale9, x, y);
        det = l.a * l.d - l.b * l.c;
        return det != 0.0f && std::isfinite(det);
    };
    // Device-space offsets come back into shape space through the inverse of the linear part; the
    // vertex shader then adds the half-width offset along each vertex's normal, as for the body.
    auto toShape = [&](float dx, float dy, float& sx, float& sy) {
        sx = (l.d * dx - l.c * dy) / det;
        sy = (l.a * dy - l.b * dx) / det;
    };
    // A unit device-space direction of a shape-space vector; false when it vanishes.
    auto deviceUnit = [&](float x, float y, float& ux, float& uy) {
        ux = l.a * x + l.c * y;
        uy = l.b * x + l.d * y;
        const float len = std::hypot(ux, uy);
        if (len == 0.0f || !std::isfinite(len)) return false;
        ux /= len;
        uy /= len;
        return true;
    };
    auto vertex = [&](float x, float y, float nx, float ny) {
        out.positions.insert(out.positions.end(), {x, y});
        out.normals.insert(out.normals.end(), {nx, ny});
        return static_cast<uint16_t>(out.positions.size() / 2 - 1);
    };
    // Square caps: the end pushed out by the half width along the device tangent, as a quad.
    for (uint32_t index : mesh.edges) {
        const GPUEdge& e = edges_[index];
        if (e.pointCount < 2) continue;
        for (const bool pathStart : {true, false}) {
            if (out.positions.size() / 2 + 4 > kMaxVertices) return;
            const uint16_t flag = pathStart ? GPUEdge::kStartCap : GPUEdge::kEndCap;
            const GPULineCap cap = pathStart ? line.startCap : line.endCap;
            if ((e.flags & flag) == 0 || cap != GPULineCap::Square) continue;
            float px = 0.0f, py = 0.0f, tx = 0.0f, ty = 0.0f;
            capEnd(e, pathStart, px, py, tx, ty);
            float ux = 0.0f, uy = 0.0f;
            if (!mappingAt(px, py) || !deviceUnit(tx, ty, ux, uy)) continue;
            float ox = 0.0f, oy = 0.0f;
            toShape(ux * half, uy * half, ox, oy);
            const uint16_t first = vertex(px, py, -ty, tx);
            vertex(px, py, ty, -tx);
            vertex(px + ox, py + oy, -ty, tx);
            vertex(px + ox, py + oy, ty, -tx);
            for (const uint16_t k : {0, 1, 2, 1, 2, 3}) out.triangles.push_back(static_cast<uint16_t>(first + k));
        }
    }
    if (line.join != GPULineJoin::Miter) return;
    // Miter joins: the tip where the two outer offset lines meet, over the bevel the mesh already
    // holds; past the limit (a multiple of the half width from the corner) the tip is cut off.
    for (const GPUStrokeJoin& j : mesh.joins) {
        if (out.positions.size() / 2 + 4 > kMaxVertices) return;
        const auto d1x = static_cast<float>(j.cx - j.px), d1y = static_cast<float>(j.cy - j.py);
        const auto d2x = static_cast<float>(j.nx - j.cx), d2y = static_cast<float>(j.ny - j.cy);
        float u1x = 0.0f, u1y = 0.0f, u2x = 0.0f, u2y = 0.0f;
        if (!mappingAt(static_cast<float>(j.cx), static_cast<float>(j.cy)) || !deviceUnit(d1x, d1y, u1x, u1y) ||
            !deviceUnit(d2x, d2y, u2x, u2y))
            continue;
        const float deviceCross = u1x * u2y - u1y * u2x;
        if (std::fabs(deviceCross) < 0.0001f) continue;
        // Outer normals: away from the turn, in device space and (for the shader) in shape space.
        const float ds = deviceCross > 0.0f ? -1.0f : 1.0f;
        const float n1x = -u1y * ds, n1y = u1x * ds;
        const float n2x = -u2y * ds, n2y = u2x * ds;
        const float ss = d1x * d2y - d1y * d2x > 0.0f ? -1.0f : 1.0f;
        float bx = n1x + n2x, by = n1y + n2y;
        const float bl = std::hypot(bx, by);
        if (bl == 0.0f) continue;
        bx /= bl;
        by /= bl;
        const float c = bx * n1x + by * n1y;
        if (c <= 0.0f) continue;
        const float tip = half / c;
        const float limit = line.miterLimit * half;
        const auto cx = static_cast<float>(j.cx);
        const auto cy = static_cast<float>(j.cy);
        const uint16_t a = vertex(cx, cy, -d1y * ss, d1x * ss);
        const uint16_t b = vertex(cx, cy, -d2y * ss, d2x * ss);
        float sx = 0.0f, sy = 0.0f;
        if (tip <= limit) {
            toShape(bx * tip, by * tip, sx, sy);
            const uint16_t t = vertex(cx + sx, cy + sy, 0.0f, 0.0f);
            out.triangles.insert(out.triangles.end(), {a, t, b});
            continue;
        }
        const float base = half * c;  // how far the bevel's corners lie along the bisector
        if (limit <= base) continue;
        const float f = (limit - base) / (tip - base);
        uint16_t cuts[2] = {0, 0};
        const float sides[2][2] = {{n1x, n1y}, {n2x, n2y}};
        for (int k = 0; k < 2; ++k) {
            const float ex = sides[k][0] * half, ey = sides[k][1] * half;
            toShape(ex + f * (bx * tip - ex), ey + f * (by * tip - ey), sx, sy);
            cuts[k] = vertex(cx + sx, cy + sy, 0.0f, 0.0f);
        }
        out.triangles.insert(out.triangles.end(), {a, cuts[0], cuts[1], a, cuts[1], b});
    }
}

void GPUShape::buildStrokes(int32_t tolerance) {
    const auto tol = static_cast<float>(tolerance);
    for (GPUStrokeMesh& mesh : strokeMeshes_) {
        mesh.lines.clear();
        mesh.triangles.clear();
        const GPULineParams* line =
            static_cast<size_t>(mesh.style) < lines_.size() ? lines_[mesh.style].get() : nullptr;
        const float radius = line != nullptr ? line->width * 0.5f : strokeRadius_;
        const int32_t depth = arcDepth(radius, tol);
        for (uint32_t index : mesh.edges) {
            const GPUEdge& e = edges_[index];
            const uint16_t h = e.firstPoint;
            const uint16_t n = e.pointCount;
            for (uint16_t i = 0; i + 1 < n; ++i) {
                mesh.lines.insert(mesh.lines.end(), {static_cast<uint16_t>(h + i), static_cast<uint16_t>(h + i + 1)});
                mesh.triangles.insert(mesh.triangles.end(),
                                      {static_cast<uint16_t>(h + i), static_cast<uint16_t>(h + i + 1),
                                       static_cast<uint16_t>(h + n + i), static_cast<uint16_t>(h + i + 1),
                                       static_cast<uint16_t>(h + n + i + 1), static_cast<uint16_t>(h + n + i)});
            }
            // Round caps at the ends of open subpaths.
            auto capAt = [&](bool pathStart) {
                const GPULineCap cap = line == nullptr ? GPULineCap::Round : pathStart ? line->startCap : line->endCap;
                if (cap != GPULineCap::Round) return;
                float px = 0.0f, py = 0.0f, tx = 0.0f, ty = 0.0f;
                capEnd(e, pathStart, px, py, tx, ty);
                addRoundFan(px, py, -ty, tx, tx, ty, depth, mesh);
            };
            if (n >= 2 && (e.flags & GPUEdge::kStartCap) != 0) capAt(true);
            if (n >= 2 && (e.flags & GPUEdge::kEndCap) != 0) capAt(false);
        }
        mesh.lineExtent = indexedExtent(positions_, mesh.lines);
        // Joins: the wedge on the outer side of each turn.
        for (const GPUStrokeJoin& j : mesh.joins) {
            const float d1x = static_cast<float>(j.cx - j.px), d1y = static_cast<float>(j.cy - j.py);
            const float d2x = static_cast<float>(j.nx - j.cx), d2y = static_cast<float>(j.ny - j.cy);
            const float l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
            if (l1 == 0.0f || l2 == 0.0f) continue;
            const float cross = (d1x * d2y - d1y * d2x) / (l1 * l2);
            const float dot = (d1x * d2x + d1y * d2y) / (l1 * l2);
            const auto cx = static_cast<float>(j.cx);
            const auto cy = static_cast<float>(j.cy);
            const bool round = line == nullptr || line->join == GPULineJoin::Round;
            if (std::fabs(cross) < 0.0001f) {
                if (dot < 0.0f && round) addRoundFan(cx, cy, -d1y, d1x, d1x, d1y, depth, mesh);
                continue;
            }
            const float sign = cross > 0.0f ? -1.0f : 1.0f;
            const float n1x = -d1y / l1 * sign, n1y = d1x / l1 * sign;
            const float n2x = -d2y / l2 * sign, n2y = d2x / l2 * sign;
            const uint16_t centre = addVertex(cx, cy, 0.0f, 0.0f);
            if (!round) {
                const uint16_t a = addVertex(cx, cy, n1x, n1y);
                const uint16_t b = addVertex(cx, cy, n2x, n2y);
                mesh.triangles.insert(mesh.triangles.end(), {centre, a, b});
                continue;
            }
            // Round: the arc from n1 to n2 in steps.
            const float from = std::atan2(n1y, n1x);
            float sweep = std::atan2(n2y, n2x) - from;
            if (sweep > 3.14159265f) sweep -= 6.2831853f;
            if (sweep < -3.14159265f) sweep += 6.2831853f;
            const int32_t steps =
                std::max(1, static_cast<int32_t>(std::ceil(std::fabs(sweep) / 3.14159265f * (2 << depth))));
            uint16_t previous = 0;
            for (int32_t i = 0; i <= steps; ++i) {
                const float angle = from + sweep * static_cast<float>(i) / static_cast<float>(steps);
                const uint16_t v = addVertex(cx, cy, std::cos(angle), std::sin(angle));
                if (i > 0) mesh.triangles.insert(mesh.triangles.end(), {centre, previous, v});
                previous = v;
            }
        }
        mesh.outline =
            strokeOutline(normals_.data(), mesh.triangles.data(), static_cast<int32_t>(mesh.triangles.size()));
        mesh.built = true;
    }
}

size_t GPUShape::byteSize() const {
    size_t bytes =
        sizeof(GPUShape) + edges_.size() * sizeof(GPUEdge) + (positions_.size() + normals_.size()) * sizeof(float);
    for (const GPUFillMesh& mesh : fillMeshes_) {
        bytes += sizeof(mesh) + mesh.edges.size() * sizeof(mesh.edges[0]) +
                 (mesh.triangles.size() + mesh.outline.size()) * sizeof(uint16_t);
    }
    for (const GPUStrokeMesh& mesh : strokeMeshes_) {
        bytes += sizeof(mesh) + mesh.edges.size() * sizeof(uint32_t) + mesh.joins.size() * sizeof(GPUStrokeJoin) +
                 (mesh.lines.size() + mesh.triangles.size() + mesh.outline.size()) * sizeof(uint16_t);
    }
    return bytes;
}

bool GPUShape::prepare(int32_t tolerance) {
    if (minTolerance_ < 1) return false;
    tolerance = std::max(tolerance, minTolerance_);
    const bool reflatten = lastTolerance_ == -1 || tolerance < (lastTolerance_ >> 2) ||
                           int64_t{tolerance} > (int64_t{lastTolerance_} << 2);
    if (!reflatten) return true;
    lastTolerance_ = tolerance;
    ++flattenCount_;
    flattenEdges(tolerance);
    bool ok = positions_.size() / 2 <= kMaxVertices && triangulateFills();
    if (ok) buildStrokes(tolerance);
    if (!ok || positions_.size() / 2 > kMaxVertices) {
        // Beyond 16-bit indices: the shape is never drawn again.
        minTolerance_ = 0;
        positions_.clear();
        normals_.clear();
        return false;
    }
    return true;
}

void GPUShape::dropBuffers() {
    positionBuffer_.reset();
    fillIndexBuffers_.clear();
    clientArrays_ = true;
}

bool GPUShape::refreshBuffers(IGPURenderInterface& renderer) {
    if (clientArrays_) return true;
    bool valid = bufferedFlatten_ == flattenCount_ && positionBuffer_ && positionBuffer_->isValid() &&
                 fillIndexBuffers_.size() == fillMeshes_.size();
    for (size_t i = 0; valid && i < fillIndexBuffers_.size(); ++i) {
        valid = fillMeshes_[i].triangles.empty() || (fillIndexBuffers_[i] && fillIndexBuffers_[i]->isValid());
    }
    if (valid) return true;
    // The buffers stay and are uploaded again (a released one takes a fresh name).
    bufferedFlatten_ = -1;
    const bool positionsUploaded = uploadShapeBuffer(positionBuffer_, renderer, GPUBuffer::Kind::Vertices,
                                                     [&](GPUBuffer& buffer) {
                                                         return buffer.uploadVertices(
                                                             static_cast<int32_t>(positions_.size() / 2), 2, 4,
                                                             positions_.data());
                                                     });
    if (!positionsUploaded) return false;
    fillIndexBuffers_.resize(fillMeshes_.size());
    for (size_t i = 0; i < fillMeshes_.size(); ++i) {
        const std::vector<uint16_t>& triangles = fillMeshes_[i].triangles;
        if (triangles.empty()) continue;
        const bool uploaded =
            uploadShapeBuffer(fillIndexBuffers_[i], renderer, GPUBuffer::Kind::Indices, [&](GPUBuffer& buffer) {
                return buffer.uploadIndices(static_cast<int32_t>(triangles.size()), triangles.data());
            });
        if (!uploaded) return false;
    }
    bufferedFlatten_ = flattenCount_;
    return true;
}

bool GPUShape::drawGatheredStroke(IGPURenderInterface& renderer, const GPURenderRecord& record,
                                  const GPUStrokeMesh& mesh, const GPULineParams& line, float half) {
    const GPUSolidTriangles body{positions_.data(),
                                 normals_.data(),
                                 mesh.triangles.data(),
                                 static_cast<int32_t>(mesh.triangles.size()),
                                 half,
                                 mesh.outline.data(),
                                 static_cast<int32_t>(mesh.outline.size())};
    if (!renderer.drawSolidTriangles(record, *line.fill, body)) return false;
    buildDeviceStrokeParts(mesh, line, record.matrix, nullptr, half, deviceParts_);
    if (!deviceParts_.triangles.empty()) {
        (void)renderer.drawSolidTriangles(record, *line.fill,
                                          {deviceParts_.positions.data(), deviceParts_.normals.data(),
                                           deviceParts_.triangles.data(),
                                           static_cast<int32_t>(deviceParts_.triangles.size()), half});
    }
    return true;
}

void GPUShape::findCoveringStrokes() {
    std::vector<int32_t> strokeOf(edges_.size(), -1);
    for (size_t k = 0; k < strokeMeshes_.size(); ++k) {
        for (const uint32_t e : strokeMeshes_[k].edges) {
            if (e < strokeOf.size()) strokeOf[e] = static_cast<int32_t>(k);
        }
    }
    for (GPUFillMesh& mesh : fillMeshes_) {
        mesh.coveringStroke = -1;
        if (mesh.edges.empty()) continue;
        const int32_t first = strokeOf[mesh.edges.front().first];
        const bool one = std::all_of(mesh.edges.begin(), mesh.edges.end(),
                                     [&](const std::pair<uint32_t, bool>& e) { return strokeOf[e.first] == first; });
        if (one) mesh.coveringStroke = first;
    }
}

float GPUShape::coverHalfWidth(const GPUFillMesh& mesh, const GPURenderRecord& record, bool strokesGathered,
                               int32_t antialias) const {
    // Gathered strokes are drawn in the record's own blend, unlayered: opaque where their colour is
    // (a translucent stroke or colour transform layers them).
    if (!strokesGathered || mesh.coveringStroke < 0) return 0.0f;
    const GPUStrokeMesh& stroke = strokeMeshes_[static_cast<size_t>(mesh.coveringStroke)];
    const GPULineParams* line = static_cast<size_t>(stroke.style) < lines_.size() ? lines_[stroke.style].get() : nullptr;
    if (line == nullptr || !line->fill || line->fill->kind != GPUFillKind::Solid || line->fill->translucent != 0 ||
        stroke.triangles.empty()) {
        return 0.0f;
    }
    return gatheredHalfWidth(deviceLineWidth(*line, record.matrix, nullptr, antialias), antialias);
}

bool GPUShape::drawWithFill(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9,
                            GPURenderParams* overrideFill) {
    if (minTolerance_ < 1) return false;
    const int32_t antialias = renderer.renderScale();
    if (!prepare(toleranceFor(record.matrix, antialias))) return false;
    if (!refreshBuffers(renderer)) return false;
    // The strokes follow the fills but for an override fill or in a mask.
    const bool strokesDrawn = overrideFill == nullptr && !strokeMeshes_.empty() && !renderer.isDrawingMask();
    // Strokes blend once per pixel where they overlap themselves when the result is not opaque.
    const ColorTransform& ct = record.colorTransform;
    bool force = ct.flags != 0 && (ct.channels.alpha.multiply < 256 || ct.channels.alpha.add < 0);
    for (const GPUStrokeMesh& mesh : strokeMeshes_) {
        const GPULineParams* line =
            static_cast<size_t>(mesh.style) < lines_.size() ? lines_[mesh.style].get() : nullptr;
        if (line != nullptr && line->fill && line->fill->translucent != 0) force = true;
    }
    const bool layered = strokesDrawn && renderer.blendNeedsLayer(&record.blendStack, 0, force);
    // Unlayered strokes of an ungridded shape go with the solid draws, right after the fills.
    const bool strokesGathered = strokesDrawn && scale9 == nullptr && !layered;
    for (size_t i = 0; i < fillMeshes_.size(); ++i) {
        const GPUFillMesh& mesh = fillMeshes_[i];
        GPURenderParams* fill = overrideFill;
        if (fill == nullptr && static_cast<size_t>(mesh.style) < fills_.size()) fill = fills_[mesh.style].get();
        if (fill == nullptr || mesh.triangles.empty()) continue;
        if (scale9 == nullptr &&
            renderer.drawSolidTriangles(
                record, *fill,
                {positions_.data(), nullptr, mesh.triangles.data(), static_cast<int32_t>(mesh.triangles.size()), 0.0f,
                 mesh.outline.data(), static_cast<int32_t>(mesh.outline.size()),
                 coverHalfWidth(mesh, record, strokesGathered, antialias)})) {
            continue;
        }
        MATRIX mapping;
        float bounds[4];
        const bool mapped = scale9 != nullptr && extentBounds(mesh.extent, 0.0f, bounds) &&
                            scale9Mapping(bounds, record.matrix, *scale9, mapping);
        if (!renderer.setupFill(record, scale9, 0, *fill, nullptr, 0, mapped ? &mapping : nullptr)) continue;
        if (!clientArrays_) {
            renderer.drawBuffers(*positionBuffer_, nullptr, nullptr, *fillIndexBuffers_[i]);
        } else {
            renderer.drawTriangles(positions_.data(), nullptr, mesh.triangles.data(),
                                   static_cast<int32_t>(mesh.triangles.size()));
        }
    }
    if (!strokesDrawn) return true;
    if (layered) renderer.beginDepthLayer();
    for (const GPUStrokeMesh& mesh : strokeMeshes_) {
        const GPULineParams* line =
            static_cast<size_t>(mesh.style) < lines_.size() ? lines_[mesh.style].get() : nullptr;
        if (line == nullptr || !line->fill) continue;
        const float width = deviceLineWidth(*line, record.matrix, scale9, antialias);
        const float half = gatheredHalfWidth(width, antialias);
        if (strokesGathered && drawGatheredStroke(renderer, record, mesh, *line, half)) continue;
        MATRIX mapping;
        float bounds[4];
        const bool mapped = scale9 != nullptr && extentBounds(mesh.lineExtent, line->width * 0.5f, bounds) &&
                            scale9Mapping(bounds, record.matrix, *scale9, mapping);
        const MATRIX* strokeMapping = mapped ? &mapping : nullptr;
        if (2.0f * static_cast<float>(antialias) >= width) {
            // A mesh without segments (a style change before any line) draws nothing.
            if (!mesh.lines.empty() && renderer.setupFill(record, scale9, 2, *line->fill, line, 0, strokeMapping)) {
                renderer.drawLineList(positions_.data(), mesh.lines.data(), static_cast<int32_t>(mesh.lines.size()));
            }
        } else if (renderer.setupFill(record, scale9, 3, *line->fill, line, 0, strokeMapping)) {
            renderer.drawTriangles(positions_.data(), normals_.data(), mesh.triangles.data(),
                                   static_cast<int32_t>(mesh.triangles.size()));
            buildDeviceStrokeParts(mesh, *line, record.matrix, scale9, half, deviceParts_);
            if (!deviceParts_.triangles.empty()) {
                renderer.drawTriangles(deviceParts_.positions.data(), deviceParts_.normals.data(),
                                       deviceParts_.triangles.data(),
                                       static_cast<int32_t>(deviceParts_.triangles.size()));
            }
        }
    }
    if (layered) renderer.endDepthLayer();
    return true;
}

}  // namespace lumio
