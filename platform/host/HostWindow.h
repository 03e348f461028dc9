#pragma once

#include "platform/host/FrameSink.h"
#include "platform/host/InputScript.h"

#include <cstdint>
#include <vector>

namespace host {

// The window of the windowed back end, as the frame loop sees it: presented frames go to it, the input
// script's lines of a frame are pushed into its event queue, and each frame takes the queue's events
// (those lines and what the user did) as input-script events in the order they came.
class HostWindow : public FrameSink {
public:
    // The line waits in the queue; it must live until the frame's events are taken.
    virtual void pushScriptLine(const InputEvent& line) = 0;
    // The events waiting now, oldest first.
    virtual void takeEvents(int64_t frame, std::vector<InputEvent>& events) = 0;
    // Waits until frame k is due at the given rate (1/60 s frames without one); nothing where no one
    // sees the window.
    virtual void waitForFrame(uint64_t frame, uint32_t framesPerSecond) = 0;
    // Whether someone sees the window, so that its frames keep to the real clock.
    [[nodiscard]] virtual bool realTime() const = 0;
};

}  // namespace host
