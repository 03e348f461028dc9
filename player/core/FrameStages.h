#pragma once

#include <cstdint>

namespace lumio {

// The stages of a player as seen from the player core: the frame loop's render step draws them, and a
// change of the player's render mode reaches each stage's view. The player's views implement it; a
// player without views has none.
class FrameStages {
public:
    virtual ~FrameStages() = default;

    // Renders every stage whose view is shown, in stage order.
    virtual void renderStages() = 0;
    // Every view in another mode takes the mode and drops its display, to be made again in it.
    virtual void applyRenderMode(uint32_t mode) = 0;
    // The application was deactivated: the stage holding the focus saves its tab focus and clears it.
    virtual void saveAndClearFocus() {}
    // The content is reset: each stage drops its stage videos and Stage3D, and is laid out again
    // without resize events.
    virtual void resetForNewContent() {}
};

}  // namespace lumio
