#pragma once

namespace lumio {

// A player's microphones as the frame loop sees them (their state is the microphone API's): a step each
// tick, in which every microphone the player uses reports its activity, status and captured samples.
class PlayerMicrophones {
public:
    virtual ~PlayerMicrophones() = default;
    virtual void frameStep() = 0;
};

}  // namespace lumio
