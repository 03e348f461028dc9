// Solid-colour triangles of the renderer gathered into batches: drawSolidTriangles carries a
// mesh's vertices into world units on the CPU and takes its triangles into the batch (drawing the
// batch first when the depth or blend differs), flushSolidBatch draws the batch by one call.
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/renderer/GLRenderInterface.h"

#include <algorithm>
#include <cmath>

namespace lumio {

bool GLRenderInterface::drawSolidTriangles(const GPURenderRecord& record, const GPURenderParams& fill,
                                           const GPUSolidTriangles& triangles) {
    // Masks draw coverage through their own record, depth layers test each draw's depth.
    if (targets_.empty() || drawingMask_ || depthLayer_ || fill.kind != GPUFillKind::Solid) return false;
    if (clipEmpty() || triangles.indexCount <= 0) return true;
    std::optional<uint8_t> blend = fillBlend(record, fill, 0);
    if (!blend) return true;
    // Blends past normal read the target, which triangles of the same call may not have reached yet.
    if (*blend > 1) return false;
    const ColorTransform& ct = record.colorTransform;
    const uint32_t argb = ct.flags != 0 ? ct.applyToColor(fill.color) : fill.color;
    if (*blend == 1 && (argb >> 24) == 0) return true;
    const MATRIX::FloatLinear l = record.matrix.linearAsFloat();
    const float det = l.a * l.d - l.b * l.c;
    if (triangles.normals != nullptr && !(det != 0.0f && std::isfinite(det))) return false;
    // Half a device pixel; a ramped stroke's own vertices stop short of its width by the ramp's reach.
    const float halfPixel = 0.5f * static_cast<float>(renderScale_);
    const bool shaded = targets_.back().shadesEdges;
    // A fill under a stroke that hides its edge keeps its outline hard.
    const bool hidden = shaded && GLSolidEdgeRamp::hiddenUnderStroke(triangles.coverHalfWidth, halfPixel);
    const bool ramped = shaded && !hidden && triangles.outlineCount > 0;
    if (!ramped && !hidden) noteUnshadedEdges();
    // The ramps mix over what lies below; a fill whose edge its stroke hides blends as the stroke
    // does, so that the two stay in one batch.
    if (ramped || hidden) blend = std::max<uint8_t>(*blend, 1);
    // The vertices the indices name, each carried over once, numbered in the batch as first named.
    const auto [lowest, highest] = std::minmax_element(triangles.indices, triangles.indices + triangles.indexCount);
    solidRemap_.assign(static_cast<size_t>(*highest - *lowest) + 1, kUnmapped);
    size_t used = 0;
    for (int32_t i = 0; i < triangles.indexCount; ++i) {
        uint32_t& slot = solidRemap_[triangles.indices[i] - *lowest];
        if (slot == kUnmapped) slot = static_cast<uint32_t>(used++);
    }
    const size_t outerCount = ramped ? edgeRamp_.prepare(triangles, solidRemap_, *lowest, used) : 0;
    const float depth = targets_.back().screenDepth;
    flushQuadBatch();
    if (!solidBatch_.takes(used + outerCount, depth, *blend)) flushSolidBatch();
    uint16_t first = 0;
    GLSolidBatch::Vertex* out = solidBatch_.addVertices(used, depth, *blend, first);
    const uint8_t colour[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                               static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    const auto tx = static_cast<float>(record.matrix.tx);
    const auto ty = static_cast<float>(record.matrix.ty);
    for (size_t offset = 0; offset < solidRemap_.size(); ++offset) {
        const uint32_t slot = solidRemap_[offset];
        if (slot == kUnmapped) continue;
        const size_t at = 2 * (offset + *lowest);
        const float x = triangles.positions[at];
        const float y = triangles.positions[at + 1];
        GLSolidBatch::Vertex& v = out[slot];
        v.x = l.a * x + l.c * y + tx;
        v.y = l.b * x + l.d * y + ty;
        std::copy(std::begin(colour), std::end(colour), std::begin(v.colour));
        if (triangles.normals == nullptr) continue;
        // A stroke's vertex moves along its normal carried by the inverse transpose, to half the
        // width, as the stroke program's vertex stage moves it (a zero normal stays in place).
        const float nx = triangles.normals[at];
        const float ny = triangles.normals[at + 1];
        const float wx = (l.d * nx - l.b * ny) / det;
        const float wy = (l.a * ny - l.c * nx) / det;
        const float unit = 1.0f / std::sqrt(wx * wx + wy * wy + 0.000062f);
        float half = triangles.halfWidth;
        if (ramped) {
            edgeRamp_.setStrokeVertex(slot, v.x, v.y, wx * unit, wy * unit);
            half = std::max(half - GLSolidEdgeRamp::reachAlong(wx * unit, wy * unit, halfPixel), 0.0f);
        }
        v.x += wx * unit * half;
        v.y += wy * unit * half;
    }
    for (int32_t i = 0; i < triangles.indexCount; ++i) {
        solidBatch_.addIndex(static_cast<uint16_t>(first + solidRemap_[triangles.indices[i] - *lowest]));
    }
    if (ramped) {
        uint16_t firstOuter = 0;
        GLSolidBatch::Vertex* outer = solidBatch_.addVertices(outerCount, depth, *blend, firstOuter);
        // The batch may have moved its vertices to make room.
        out = solidBatch_.vertexAt(first);
        edgeRamp_.finish(out, outer, first, firstOuter, halfPixel, triangles.halfWidth, solidBatch_);
    }
    return true;
}

void GLRenderInterface::flushSolidBatch() {
    if (flushingSolids_ || solidBatch_.empty()) return;
    flushingSolids_ = true;
    if (beginBatchDraw(ProgramKey::kSolidBatchKind, 0, solidBatch_.blend(), solidBatch_.screenDepth())) {
        constexpr GLsizei kStride = sizeof(GLSolidBatch::Vertex);
        const GLSolidBatch::Vertex* vertices = solidBatch_.vertices();
        setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, kStride, &vertices->x);
        setAttribute(ProgramLocations::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, vertices->colour);
        gl().DrawElements(GL_TRIANGLES, solidBatch_.indexCount(), GL_UNSIGNED_SHORT, solidBatch_.indices());
        disableAttribute(ProgramLocations::kColor);
        // The vertices are the batch's, cleared next: the next draw sets its own pointer again.
        attributes_[ProgramLocations::kPosition].pointer = nullptr;
    }
    solidBatch_.clear();
    flushingSolids_ = false;
}

}  // namespace lumio
