/*
 * Converts a point or a node's bounds from the node's own space to stage twips or device units. A
 * point is carried by one matrix accumulated from the node up towards the stage root, until a node
 * with an active 3D cache takes over and finishes by projection. Bounds come ready in device units
 * for version 8 and later and from 3D cached nodes, and are then rescaled; otherwise the node
 * computes them under the accumulated matrix. Matrices are joined child first, so the order of the
 * concat calls matters.
 */
#include "base/geom/LocalToGlobal.h"

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {

MATRIX deviceMatrixOf(const LocalToGlobalStage* stage, const ContentVersionQuery* player) {
    if (stage) return stage->deviceMatrix();
    MATRIX identity;
    identity.setIdentity(player);
    return identity;
}

// The point through a node drawn in 3D: projected through its concatenated matrix and the nearest
// perspective record, then (unless device units are wanted) scaled back and mapped to the stage.
void projectThroughCache(const LocalToGlobalContent& content, const LocalToGlobalNode& node,
                         const LocalToGlobalStage* stage, SPOINT& point, bool toDevice) {
    const PerspectiveProjectionRecord* record = node.perspectiveRecord();
    Matrix3DValues full{};
    if (node.concatenated3DMatrix(full)) {
        point = matrix3DProjectSPOINT(full, point, record ? record->projection.data() : nullptr);
    }
    if (toDevice) return;
    // A scale factor of 4 shrinks the projected point to a quarter, the same ratio that applies
    // when there is no record or its factor is 0.
    const double k = record && record->scaleFactor != 0.0f ? 1.0 / record->scaleFactor : 0.25;
    point = {saturatingRound(point.x * k), saturatingRound(point.y * k)};
    // A device matrix that cannot be inverted yields the identity here, so the point is then only
    // scaled.
    MATRIX inverse;
    (void)MATRIX::invert(deviceMatrixOf(stage, content.player), inverse, content.player);
    point = inverse.transformPoint(point);
}

// The device-unit bounds taken back to stage twips (or to twips of device units).
void rectFromDeviceUnits(const LocalToGlobalContent& content, const LocalToGlobalStage* stage, int32_t scale,
                         SRECT& rect, bool toDevice) {
    if (rect.isEmpty()) return;
    if (toDevice) {
        // This is an integer division: a scale of 4 gives k = 5, and an edge at 8 becomes 40.
        const int32_t k = scale == 0 ? 0 : 20 / scale;
        rect = {saturatingRound(static_cast<double>(rect.xmin) * k), saturatingRound(static_cast<double>(rect.xmax) * k),
                saturatingRound(static_cast<double>(rect.ymin) * k), saturatingRound(static_cast<double>(rect.ymax) * k)};
        return;
    }
    MATRIX inverse;
    (void)MATRIX::invert(deviceMatrixOf(stage, content.player), inverse, content.player);
    const auto divide = [scale](int32_t v) { return scale == 0 ? 0 : v / scale; };
    rect = inverse.transformRect({divide(rect.xmin), divide(rect.xmax), divide(rect.ymin), divide(rect.ymax)});
}

}  // namespace

void localToGlobalPoint(const LocalToGlobalContent& content, const LocalToGlobalNode* node, SPOINT& point,
                        bool toDevice) {
    MATRIX acc;
    acc.setIdentity(content.player);
    if (!node) {
        point = acc.transformPoint(point);
        return;
    }
    const LocalToGlobalStage* stage = node->stage();
    for (const LocalToGlobalNode* n = node; n; n = n->parent()) {
        // The walk stops below the root, so the root's own matrix is not part of the result.
        if (stage && n == stage->root()) break;
        // Off-stage objects of older content keep their coordinates.
        if (!stage && content.version < 9) {
            point = acc.transformPoint(point);
            return;
        }
        if (n->hasActive3DCache()) {
            // At this point acc holds only what lies below n, so it brings the point into n's
            // space. The ancestors are not walked after that, because the projection uses n's
            // concatenated matrix.
            point = acc.transformPoint(point);
            projectThroughCache(content, *n, stage, point, toDevice);
            return;
        }
        if (const MATRIX* cache = n->pendingCacheMatrix()) {
            // concat may turn its operands float in place, so it is given a copy and the node's
            // matrix keeps its form.
            MATRIX cacheMatrix = *cache;
            MATRIX::concat(acc, cacheMatrix, acc);
        }
        MATRIX own = n->matrix();
        MATRIX::concat(acc, own, acc);
    }
    if (stage && toDevice) {
        MATRIX device = stage->deviceMatrix();
        MATRIX::concat(acc, device, acc);
    }
    point = acc.transformPoint(point);
}

void localToGlobalRect(const LocalToGlobalContent& content, const LocalToGlobalNode& node, SRECT& rect, bool toDevice) {
    const LocalToGlobalStage* stage = node.stage();
    if (content.version >= 8) {
        rect = node.deviceBounds();
        rectFromDeviceUnits(content, stage, node.renderScale(), rect, toDevice);
        return;
    }
    MATRIX acc;
    acc.setIdentity(content.player);
    // Off stage the walk is skipped and the bounds are taken under the identity, in the node's own
    // space.
    if (stage) {
        for (const LocalToGlobalNode* n = &node; n && n != stage->root(); n = n->parent()) {
            if (n->hasActive3DCache()) {
                rect = n->deviceBounds();
                const int32_t scale = toDevice ? n->cacheScale() : n->renderScale();
                rectFromDeviceUnits(content, stage, scale, rect, toDevice);
                return;
            }
            // The starting node's own pending cache matrix is left out here, unlike in the point
            // conversion.
            if (n != &node) {
                if (const MATRIX* cache = n->pendingCacheMatrix()) {
                    MATRIX cacheMatrix = *cache;
                    MATRIX::concat(acc, cacheMatrix, acc);
                }
            }
            MATRIX own = n->matrix();
            MATRIX::concat(acc, own, acc);
        }
        if (toDevice) {
            MATRIX device = stage->deviceMatrix();
            MATRIX::concat(acc, device, acc);
        }
    }
    rect = node.boundsUnder(acc);
}

}  // namespace lumio
