#pragma once

#include <cstdint>

#include "base/geom/ContentQueries.h"
#include "base/geom/MATRIX.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

class LocalToGlobalStage;

// What the conversion from a display object's space to the stage asks of a node. The display
// list implements it over its nodes; the defaults describe a plain 2D node without caches.
class LocalToGlobalNode {
public:
    virtual ~LocalToGlobalNode() = default;

    [[nodiscard]] virtual const LocalToGlobalNode* parent() const = 0;
    [[nodiscard]] virtual MATRIX matrix() const = 0;
    // The stage window the node is on; null off stage.
    [[nodiscard]] virtual const LocalToGlobalStage* stage() const = 0;
    // The own matrix of the node's cache surface when its cache reasons are pending; else null.
    [[nodiscard]] virtual const MATRIX* pendingCacheMatrix() const { return nullptr; }
    // Whether the node is drawn through a cached surface with a 3D matrix.
    [[nodiscard]] virtual bool hasActive3DCache() const { return false; }
    // The nearest perspective record of the node or an ancestor (the stage's at the root); null
    // when there is none.
    [[nodiscard]] virtual const PerspectiveProjectionRecord* perspectiveRecord() const { return nullptr; }
    // The node's 4x4 matrix through its ancestors; false when the node has no 3D data.
    [[nodiscard]] virtual bool concatenated3DMatrix(Matrix3DValues& /*out*/) const { return false; }
    // The scale factor of the node's render state: device units per stage unit.
    [[nodiscard]] virtual int32_t renderScale() const { return 1; }
    // The node's bounds as drawn in device units (content of version 8 and later).
    [[nodiscard]] virtual SRECT deviceBounds() const = 0;
    // The node's bounds under a matrix from its own space (older content).
    [[nodiscard]] virtual SRECT boundsUnder(const MATRIX& m) const = 0;
    // The scale factor of the node's cache surface (older content's 3D path).
    [[nodiscard]] virtual int32_t cacheScale() const { return renderScale(); }
};

// The stage window a node is on: its root node and its device matrix.
class LocalToGlobalStage {
public:
    virtual ~LocalToGlobalStage() = default;
    [[nodiscard]] virtual const LocalToGlobalNode* root() const = 0;
    // Stage twips to device pixels.
    [[nodiscard]] virtual MATRIX deviceMatrix() const = 0;
};

// The content the conversion runs for: its version and the form of its matrices.
struct LocalToGlobalContent {
    const ContentVersionQuery* player = nullptr;
    int32_t version = 50;
};

// The point, in twips of the node's space, becomes its stage position in twips, or with toDevice its
// position in device pixels. Without a node the point is left as it is.
void localToGlobalPoint(const LocalToGlobalContent& content, const LocalToGlobalNode* node, SPOINT& point,
                        bool toDevice);
// The node's bounds as drawn, in stage twips, or with toDevice scaled to device units.
void localToGlobalRect(const LocalToGlobalContent& content, const LocalToGlobalNode& node, SRECT& rect, bool toDevice);

}  // namespace lumio
