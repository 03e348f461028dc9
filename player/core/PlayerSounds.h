#pragma once

#include <cstdint>

namespace lumio {

// A player's sounds as the frame loop sees them (their state is the sound API's): a step each tick,
// which starts sounds whose data arrived, feeds generated sounds and reports sounds that completed; and
// the player's pause, which holds its sounds where they are until it resumes.
class PlayerSounds {
public:
    virtual ~PlayerSounds() = default;
    virtual void frameStep() = 0;
    virtual void setPaused(bool paused) = 0;
    // The player's global sound transform, in percent, as legacy content sets it; the input channel
    // comes first in each mix's name (rightToLeft: the right input heard on the left). Ignored by
    // default.
    virtual void setGlobalMix(int32_t volume, int32_t leftToLeft, int32_t rightToLeft, int32_t leftToRight,
                              int32_t rightToRight) {
        (void)volume, (void)leftToLeft, (void)rightToLeft, (void)leftToRight, (void)rightToRight;
    }
};

}  // namespace lumio
