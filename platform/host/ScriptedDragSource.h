#pragma once

#include "platform/host/HostDragSource.h"

namespace host {

// The drag source of a host without a system drag: it takes every drag the player starts and moves it
// as the input script's drag lines say. The pointer enters the window with its first move after the
// start (or after leaving), and a drop reports the pointer there before the drop; lines while no drag
// runs do nothing.
class ScriptedDragSource final : public HostDragSource {
public:
    bool startDrag(const DragStart& start, DragEventSink& events) override;
    void cancelDrag(DragEventSink& events) override;

    // The pointer at a point of the player's view (pixels).
    void move(double x, double y);
    // The button goes up at the point: the drop, then the end of the drag with the action it took.
    void drop(double x, double y);
    // The pointer leaves the window; the drag goes on.
    void leave();
    // The drag is called off without a drop.
    void cancel();

    [[nodiscard]] bool dragging() const { return events_ != nullptr; }

private:
    void finish(DragEventSink& events, std::uint32_t action);

    DragEventSink* events_ = nullptr;
    bool inside_ = false;
};

}  // namespace host
