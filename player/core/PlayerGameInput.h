#pragma once

namespace lumio {

// A player's game controllers as the frame loop sees them (their state is the game-input API's): one
// step a frame, in which arrivals and departures are announced and control changes answered.
class PlayerGameInput {
public:
    virtual ~PlayerGameInput() = default;
    virtual void frameStep() = 0;
};

}  // namespace lumio
