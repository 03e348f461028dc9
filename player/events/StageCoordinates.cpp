#include "player/events/StageCoordinates.h"

#include "player/events/EventObject.h"

namespace vexcore {

// No class of the block is a display object yet, so no target can be one: every point answers 0.
// The display list's local-to-global transform takes over here once display objects exist.
double stageCoordinate(const EventObject& /*event*/, double /*localX*/, double /*localY*/, StageAxis /*axis*/) {
    return 0;
}

}  // namespace vexcore
