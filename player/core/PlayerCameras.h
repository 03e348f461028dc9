#pragma once

namespace lumio {

// A player's cameras as the frame loop sees them (their state is the camera API's): a step each tick,
// in which every camera the player uses takes its newest frame to its displays and measures activity.
class PlayerCameras {
public:
    virtual ~PlayerCameras() = default;
    virtual void frameStep() = 0;
};

}  // namespace lumio
