#include "player/view/PointerDrag.h"

#include <algorithm>

#include "base/geom/MATRIX.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/view/PointerAffine.h"

namespace lumio {

void PointerDrag::start(pelgc::GC& gc, SObject* node, bool lockCenter, bool hasBounds, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, const SPOINT& pointer) {
    if (node == nullptr) return;
    node_.set(gc, node);
    active_ = true;
    // A dragged node is under script control: the timeline no longer moves it.
    node->set(SObjectFlag::ScriptControlled);
    if (lockCenter) {
        node->set(SObjectFlag::DragLockCenter);
    } else {
        node->clear(SObjectFlag::DragLockCenter);
    }
    anchor_ = pointer;
    bounds_.setEmpty();
    if (hasBounds) {
        bounds_ = SRECT{pixelsToTwips(std::min(x1, x2)), pixelsToTwips(std::max(x1, x2)), pixelsToTwips(std::min(y1, y2)),
                        pixelsToTwips(std::max(y1, y2))};
    }
}

void PointerDrag::stop() {
    node_.clear();
    active_ = false;
}

void PointerDrag::update(SPOINT& pointer, const SObject* stageRoot, const MATRIX& deviceMatrix, bool onDisplayList) {
    SObject* node = node_.get();
    if (node == nullptr) return;
    if (!onDisplayList) {
        node_.clear();
        return;
    }
    // The node's parent space to device pixels, and back.
    PointerAffine toDevice;
    for (const SObject* at = node->parent(); at != nullptr && at != stageRoot; at = at->parent()) {
        toDevice = toDevice.then(PointerAffine::of(at->matrix));
    }
    toDevice = toDevice.then(PointerAffine::of(deviceMatrix));
    PointerAffine fromDevice;
    if (!toDevice.invert(fromDevice)) return;

    // The new position: under the pointer with a locked centre, else moved by the pointer's delta.
    const bool lockCenter = node->has(SObjectFlag::DragLockCenter);
    double x = pointer.x;
    double y = pointer.y;
    if (lockCenter) {
        fromDevice.apply(x, y);
    } else {
        const double dx = x - anchor_.x;
        const double dy = y - anchor_.y;
        x = node->matrix.tx + fromDevice.a * dx + fromDevice.c * dy;
        y = node->matrix.ty + fromDevice.b * dx + fromDevice.d * dy;
    }
    SPOINT position{saturatingRound(x), saturatingRound(y)};
    // A bound stops the node; the pointer is moved to where the stopped node puts it, so that moving
    // back moves the node at once.
    if (!bounds_.isEmpty()) {
        position.x = std::clamp(position.x, bounds_.xmin, bounds_.xmax);
        position.y = std::clamp(position.y, bounds_.ymin, bounds_.ymax);
        double px = position.x;
        double py = position.y;
        if (lockCenter) {
            toDevice.apply(px, py);
        } else {
            const double tx = static_cast<double>(node->matrix.tx) - position.x;
            const double ty = static_cast<double>(node->matrix.ty) - position.y;
            px = anchor_.x - (toDevice.a * tx + toDevice.c * ty);
            py = anchor_.y - (toDevice.b * tx + toDevice.d * ty);
        }
        pointer = SPOINT{saturatingRound(px), saturatingRound(py)};
    }
    node->matrix.tx = position.x;
    node->matrix.ty = position.y;
    node->invalidate(bits(SObjectFlag::Dirty));
    anchor_ = pointer;
}

}  // namespace lumio
