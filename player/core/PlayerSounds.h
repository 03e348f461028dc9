#pragma once

namespace lumio {

// A player's sounds as the frame loop sees them (their state is the sound API's): a step each tick,
// which starts sounds whose data arrived, feeds generated sounds and reports sounds that completed; and
// the player's pause, which holds its sounds where they are until it resumes.
class PlayerSounds {
public:
    virtual ~PlayerSounds() = default;
    virtual void frameStep() = 0;
    virtual void setPaused(bool paused) = 0;
};

}  // namespace lumio
