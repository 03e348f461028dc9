#pragma once

namespace vexcore {

class EventObject;

enum class StageAxis { kX, kY };

// A pointer event's local point on the stage, on one axis: 0 when the event's target is not an
// interactive object on a tree; otherwise the point in whole twips (each coordinate times 20,
// truncated toward zero) through the target's transform to the stage, divided by 20. The callers
// have checked that neither coordinate is NaN.
[[nodiscard]] double stageCoordinate(const EventObject& event, double localX, double localY, StageAxis axis);

}  // namespace vexcore
