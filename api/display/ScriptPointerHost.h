#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"

namespace lumio {

class SObject;

// The limits of a drag in stage pixels, each truncated toward zero; without bounds the drag is free.
struct DragBounds {
    bool hasBounds = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // The limits of a Rectangle (x, y, width, height).
    [[nodiscard]] static DragBounds fromRectangle(double x, double y, double width, double height);
};

// The player's pointer as the display natives ask for it: the dragging of display objects by the mouse
// or a touch point, and where the mouse is. The stage's view implements it; without one, drags are not
// started and the mouse stands at the stage origin.
class ScriptPointerHost {
public:
    virtual ~ScriptPointerHost() = default;
    // Starts dragging node (by the mouse, or by touchPoint), its centre under the pointer with
    // lockCenter.
    virtual void startDrag(SObject& node, bool lockCenter, const DragBounds& bounds,
                           std::optional<int32_t> touchPoint) = 0;
    // Ends the mouse drag, or the drag of touchPoint.
    virtual void stopDrag(std::optional<int32_t> touchPoint) = 0;
    // The mouse's last position in twips of the stage's space.
    [[nodiscard]] virtual SPOINT mouseStagePoint() = 0;
    // The matrix from twips of the stage's space to the view's pixels, for a node on the stage; none
    // for a node elsewhere.
    [[nodiscard]] virtual std::optional<MATRIX> stageToViewPixels(SObject& node) {
        (void)node;
        return std::nullopt;
    }
};

}  // namespace lumio
