#include "display/list/Node3DChain.h"

#include "display/list/NodeRenderingState.h"
#include "display/list/NodeScrollRect.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// Whether the subtree holds a 3D node; the 2D nodes on the way to one become 3D.
bool join3DBelow(SObject& node) {
    bool holds3D = node.is3D();
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (join3DBelow(*child)) holds3D = true;
    }
    if (holds3D && !node.is3D()) node.enable3DCache();
    return holds3D;
}

}  // namespace

void propagate3DCaches(SObject& node) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) (void)join3DBelow(*child);
    SObject* ancestor = node.parent() != nullptr ? nearest3DAncestor(*node.parent()) : nullptr;
    if (ancestor == nullptr) return;
    for (SObject* n = node.parent(); n != ancestor; n = n->parent()) n->enable3DCache();
}

void nearest3DDescendants(SObject& node, std::vector<SObject*>& out) {
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->is3D()) {
            out.push_back(child);
        } else {
            nearest3DDescendants(*child, out);
        }
    }
}

SObject* nearest3DAncestor(const SObject& node) {
    for (const SObject* n = &node; n != nullptr; n = n->parent()) {
        if (n->is3D()) return const_cast<SObject*>(n);
    }
    return nullptr;
}

SObject* outermost3DAncestor(const SObject& node) {
    SObject* outermost = nullptr;
    for (const SObject* n = &node; n != nullptr; n = n->parent()) {
        if (n->is3D()) outermost = const_cast<SObject*>(n);
    }
    return outermost;
}

PerspectiveProjectionRecord projectionFor(const SObject& node, const StageProjectionSpace& space) {
    const PerspectiveProjectionRecord* own = nullptr;
    for (const SObject* n = &node; n != nullptr && own == nullptr; n = n->parent()) {
        if (const NodeRenderingState* state = n->renderingState(); state != nullptr) own = state->perspective.get();
    }
    const SRECT& frame = space.frame;
    const int32_t width = frame.xmax - frame.xmin, height = frame.ymax - frame.ymin;
    PerspectiveProjectionRecord record;
    record.fieldOfView = own != nullptr ? own->fieldOfView : PerspectiveProjectionRecord::kDefaultFieldOfView;
    record.centerX = own != nullptr ? own->centerX : static_cast<float>(width) / 40.0f;
    record.centerY = own != nullptr ? own->centerY : static_cast<float>(height) / 40.0f;
    // The centre in the stage's device units, where the stage matrix puts the stage pixel.
    const SPOINT center = space.stageMatrix.transformPoint(
        {static_cast<int32_t>(record.centerX * 20.0f) + frame.xmin, static_cast<int32_t>(record.centerY * 20.0f) + frame.ymin});
    record.scaledCenterX = static_cast<float>(center.x);
    record.scaledCenterY = static_cast<float>(center.y);
    record.setUp = false;
    perspectiveSetUp(record, width, height, space.factor, MATRIX{});
    record.minZ = record.maxZ = 0.0f;
    return record;
}

bool concatenated3DMatrix(const SObject& node, const StageProjectionSpace& space,
                          const PerspectiveProjectionRecord& projection, Matrix3DRef out) {
    matrix3DSetDiagonal(out, 1.0f);
    if (!node.is3D()) return false;
    const SObject* n = &node;
    for (; n != nullptr && nearest3DAncestor(*n) != nullptr; n = n->parent()) {
        if (const Display3DRecord* record = n->display3D()) {
            matrix3DMultiply(out, out, record->matrix);
        } else {
            Matrix3DValues plain{};
            matrix3DFromMATRIX(plain, n->matrix);
            matrix3DMultiply(out, out, plain);
        }
        // A scrolled ancestor in the chain moves what lies in it by its scroll origin (the node's own
        // origin is left to the caller, which places its content on its plane).
        const SObject* parent = n->parent();
        if (parent != nullptr && nearest3DAncestor(*parent) != nullptr) {
            const SPOINT origin = scrollOriginOf(*parent);
            matrix3DTranslation(out, false, -static_cast<float>(origin.x), -static_cast<float>(origin.y), 0);
        }
    }
    // The 2D chain above to the stage's device units, each node's content moved by its scroll origin.
    MATRIX toDevice;
    for (; n != nullptr; n = n->parent()) {
        MATRIX own = scrolledNodeMatrix(*n);
        MATRIX::concat(toDevice, own, toDevice);
    }
    MATRIX stage = space.stageMatrix;
    MATRIX::concat(toDevice, stage, toDevice);
    Matrix3DValues device{};
    matrix3DFromMATRIX(device, toDevice, static_cast<float>(space.factor) / 20.0f);
    matrix3DMultiply(out, out, device);
    // Relative to the projection's centre, at its focal length from the eye.
    matrix3DTranslation(out, false, -projection.scaledCenterX, -projection.scaledCenterY, projection.focalLength);
    return true;
}

bool projectedChain(const SObject& node, const StageProjectionSpace& space, PerspectiveProjectionRecord& projection,
                    Matrix3DRef matrix) {
    projection = projectionFor(node, space);
    return concatenated3DMatrix(node, space, projection, matrix);
}

}  // namespace lumio
