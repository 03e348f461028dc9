#include "api/events/StageCoordinates.h"

#include <cmath>

#include "player/core/ApiClassTable.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Whole twips of a pixel coordinate, truncated toward zero; what lies outside 32 bits saturates.
int32_t truncatedTwips(double pixels) {
    const double twips = std::trunc(pixels * 20);
    if (!(twips > INT32_MIN)) return INT32_MIN;
    return twips < INT32_MAX ? static_cast<int32_t>(twips) : INT32_MAX;
}

}  // namespace

double stageCoordinate(const EventObject& event, double localX, double localY, StageAxis axis) {
    ScriptObject* target = event.target();
    if (target == nullptr ||
        !lumio::isInstanceOf(*event.core(), lumio::ApiClass::InteractiveObject, target->toAtom())) {
        return 0;
    }
    lumio::EventHost* host = lumio::EventHost::of(*event.core());
    lumio::DisplayAccess* display = host != nullptr ? host->display() : nullptr;
    int32_t x = truncatedTwips(localX);
    int32_t y = truncatedTwips(localY);
    if (display == nullptr || !display->localToStage(target, x, y)) return 0;
    return (axis == StageAxis::kX ? x : y) / 20.0;
}

}  // namespace vexcore
