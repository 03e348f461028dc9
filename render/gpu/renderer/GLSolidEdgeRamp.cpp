#include "render/gpu/renderer/GLSolidEdgeRamp.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// Where the offsets of a corner's two edges (unit normals n1, n2) by their reaches meet: m with
// m . n1 = r1 and m . n2 = r2; along the normal when the edges run on (or one edge ends there),
// and at most four times the larger reach from the corner (a corner sharper than 29 degrees is
// cut).
bool cornerOffset(const float* normals, float halfPixel, float& mx, float& my) {
    const float n1x = normals[0], n1y = normals[1];
    float n2x = normals[2], n2y = normals[3];
    if (n1x == 0.0f && n1y == 0.0f) return false;
    if (n2x == 0.0f && n2y == 0.0f) {
        n2x = n1x;
        n2y = n1y;
    }
    const float r1 = GLSolidEdgeRamp::reachAlong(n1x, n1y, halfPixel);
    const float r2 = GLSolidEdgeRamp::reachAlong(n2x, n2y, halfPixel);
    const float cross = n1x * n2y - n1y * n2x;
    if (std::fabs(cross) < 0.05f) {
        const float sx = n1x + n2x;
        const float sy = n1y + n2y;
        const float sum = std::hypot(sx, sy);
        if (sum < 0.001f) return false;
        mx = sx / sum * 0.5f * (r1 + r2);
        my = sy / sum * 0.5f * (r1 + r2);
    } else {
        mx = (r1 * n2y - r2 * n1y) / cross;
        my = (r2 * n1x - r1 * n2x) / cross;
    }
    const float limit = 4.0f * std::max(r1, r2);
    const float length = std::hypot(mx, my);
    if (length > limit) {
        mx *= limit / length;
        my *= limit / length;
    }
    return true;
}

}  // namespace

size_t GLSolidEdgeRamp::prepare(const GPUSolidTriangles& triangles, const std::vector<uint32_t>& remap, uint16_t lowest,
                                size_t slots) {
    stroke_ = triangles.normals != nullptr;
    edges_.clear();
    outerOf_.assign(slots, kNone);
    along_.assign(2 * slots, 0.0f);
    direction_.assign(2 * slots, 0.0f);
    edgesAt_.assign(slots, 0);
    for (int32_t i = 0; i + 2 < triangles.outlineCount; i += 3) {
        uint32_t slot[3] = {};
        bool named = true;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t offset = static_cast<int32_t>(triangles.outline[i + k]) - lowest;
            named = named && offset >= 0 && static_cast<size_t>(offset) < remap.size() && remap[offset] != kNone;
            if (named) slot[k] = remap[offset];
        }
        // An outline vertex no triangle names is not in the batch.
        if (!named) continue;
        edges_.insert(edges_.end(), {slot[0], slot[1], slot[2]});
        edgesAt_[slot[0]] += 1;
        edgesAt_[slot[1]] += 1;
    }
    // One outer vertex for each outline vertex, shared by its two edges; a fill's vertex where more
    // edges meet has one for each edge's end.
    size_t outerCount = 0;
    edgeOuter_.assign(2 * (edges_.size() / 3), kNone);
    for (size_t e = 0; 3 * e < edges_.size(); ++e) {
        for (size_t k = 0; k < 2; ++k) {
            const uint32_t slot = edges_[3 * e + k];
            if (pinched(slot)) {
                edgeOuter_[2 * e + k] = static_cast<uint32_t>(outerCount++);
                continue;
            }
            if (outerOf_[slot] == kNone) outerOf_[slot] = static_cast<uint32_t>(outerCount++);
            edgeOuter_[2 * e + k] = outerOf_[slot];
        }
    }
    return outerCount;
}

void GLSolidEdgeRamp::setStrokeVertex(size_t slot, float cx, float cy, float ux, float uy) {
    along_[2 * slot] = cx;
    along_[2 * slot + 1] = cy;
    direction_[2 * slot] = ux;
    direction_[2 * slot + 1] = uy;
}

void GLSolidEdgeRamp::finish(GLSolidBatch::Vertex* body, GLSolidBatch::Vertex* outer, uint16_t firstBody,
                             uint16_t firstOuter, float halfPixel, float halfWidth, GLSolidBatch& batch) {
    // A fill's edges' outward unit normals (away from the inner corner), and at each vertex those
    // of its two edges.
    edgeNormals_.assign(2 * (edges_.size() / 3), 0.0f);
    cornerNormals_.assign(4 * outerOf_.size(), 0.0f);
    if (!stroke_) {
        for (size_t e = 0; 3 * e < edges_.size(); ++e) {
            const GLSolidBatch::Vertex& a = body[edges_[3 * e]];
            const GLSolidBatch::Vertex& b = body[edges_[3 * e + 1]];
            const GLSolidBatch::Vertex& c = body[edges_[3 * e + 2]];
            float nx = a.y - b.y;
            float ny = b.x - a.x;
            const float length = std::hypot(nx, ny);
            if (length == 0.0f || !std::isfinite(length)) continue;
            if (nx * (c.x - a.x) + ny * (c.y - a.y) > 0.0f) {
                nx = -nx;
                ny = -ny;
            }
            edgeNormals_[2 * e] = nx / length;
            edgeNormals_[2 * e + 1] = ny / length;
            for (size_t k = 0; k < 2; ++k) {
                float* corner = &cornerNormals_[4 * edges_[3 * e + k]];
                const size_t at = corner[0] == 0.0f && corner[1] == 0.0f ? 0 : 2;
                corner[at] = nx / length;
                corner[at + 1] = ny / length;
            }
        }
    }
    // The shared outer vertices; a fill's outline vertex moves inwards as far as its outer one goes out.
    for (size_t slot = 0; slot < outerOf_.size(); ++slot) {
        if (outerOf_[slot] == kNone) continue;
        GLSolidBatch::Vertex& inner = body[slot];
        GLSolidBatch::Vertex& out = outer[outerOf_[slot]];
        out = inner;
        out.colour[3] = 0;
        if (stroke_) {
            const float ux = direction_[2 * slot];
            const float uy = direction_[2 * slot + 1];
            const float reachOut = halfWidth + reachAlong(ux, uy, halfPixel);
            out.x = along_[2 * slot] + ux * reachOut;
            out.y = along_[2 * slot + 1] + uy * reachOut;
            continue;
        }
        float mx = 0.0f;
        float my = 0.0f;
        if (!cornerOffset(&cornerNormals_[4 * slot], halfPixel, mx, my)) continue;
        out.x = inner.x + mx;
        out.y = inner.y + my;
        inner.x -= mx;
        inner.y -= my;
    }
    for (size_t e = 0; 3 * e < edges_.size(); ++e) {
        // At a vertex where parts of a fill touch, each edge's ramp goes out from the vertex along
        // the edge's own normal.
        for (size_t k = 0; k < 2; ++k) {
            const uint32_t slot = edges_[3 * e + k];
            if (!pinched(slot)) continue;
            GLSolidBatch::Vertex& out = outer[edgeOuter_[2 * e + k]];
            out = body[slot];
            out.colour[3] = 0;
            const float nx = edgeNormals_[2 * e];
            const float ny = edgeNormals_[2 * e + 1];
            const float reach = 2.0f * reachAlong(nx, ny, halfPixel);
            out.x += nx * reach;
            out.y += ny * reach;
        }
        const auto a = static_cast<uint16_t>(firstBody + edges_[3 * e]);
        const auto b = static_cast<uint16_t>(firstBody + edges_[3 * e + 1]);
        const auto aOut = static_cast<uint16_t>(firstOuter + edgeOuter_[2 * e]);
        const auto bOut = static_cast<uint16_t>(firstOuter + edgeOuter_[2 * e + 1]);
        for (const uint16_t v : {a, b, bOut, a, bOut, aOut}) batch.addIndex(v);
    }
}

}  // namespace lumio
