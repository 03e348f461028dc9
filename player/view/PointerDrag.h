#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "player/view/WeakNode.h"

namespace lumio {

class SObject;
struct MATRIX;

// The player's mouse drag: the node that follows the pointer, the pointer position of the last step
// (device pixels) and the constraint on the node's position (twips of the parent's space).
class PointerDrag {
public:
    // Starts dragging node from the pointer position (a drag in progress is replaced). With bounds,
    // x1..y2 are whole pixels of the parent's space, in any corner order.
    void start(pelgc::GC& gc, SObject* node, bool lockCenter, bool hasBounds, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2, const SPOINT& pointer);
    void stop();
    // Moves the dragged node after the pointer (device pixels, rewritten to the bound when the node
    // stops at one). stageRoot ends the walk up the ancestors; deviceMatrix maps stage twips to
    // device pixels. A node no longer on a display list ends the drag.
    void update(SPOINT& pointer, const SObject* stageRoot, const MATRIX& deviceMatrix, bool onDisplayList);

    [[nodiscard]] SObject* node() const { return node_.get(); }
    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] const SPOINT& anchor() const { return anchor_; }
    [[nodiscard]] const SRECT& bounds() const { return bounds_; }
    void trace(pelgc::GC& gc) const { node_.trace(gc); }

private:
    WeakNode node_;
    bool active_ = false;
    SPOINT anchor_;
    SRECT bounds_;
};

}  // namespace lumio
