#pragma once

#include <cstdint>

namespace host {

// The drop actions as bits, the way drags allow and choose them.
inline constexpr std::uint32_t kDragActionCopy = 1;
inline constexpr std::uint32_t kDragActionMove = 2;
inline constexpr std::uint32_t kDragActionLink = 4;
inline constexpr std::uint32_t kDragActionsAll = kDragActionCopy | kDragActionMove | kDragActionLink;

// What the host offers to other programs while a drag runs: where the pointer sits in the drag image,
// and the actions the drag allows.
struct DragStart {
    double offsetX = 0;
    double offsetY = 0;
    std::uint32_t allowedActions = kDragActionsAll;
};

// The engine's side of a running drag: the host reports the pointer's moves over the player's window,
// the drop, and the end of the drag with the action the drop took (0 when it was refused or cancelled).
class DragEventSink {
public:
    virtual ~DragEventSink() = default;
    virtual void dragEnter(double x, double y) = 0;
    virtual void dragOver(double x, double y) = 0;
    // Answers the action the drop takes: the drop target's choice within the allowed actions, else 0.
    virtual std::uint32_t dragDrop(double x, double y) = 0;
    virtual void dragExit() = 0;
    virtual void dragComplete(std::uint32_t action) = 0;
};

// A system that can carry a drag out of the player. Without one installed, no drag starts (the
// headless host and the device alike).
class HostDragSource {
public:
    virtual ~HostDragSource() = default;
    // Starts a drag reporting to events until dragComplete; false when the system starts none.
    virtual bool startDrag(const DragStart& start, DragEventSink& events) = 0;
    // Ends a running drag without a drop; the host reports nothing more to events.
    virtual void cancelDrag(DragEventSink& events) = 0;
};

// The installed drag source; null when none is.
HostDragSource* hostDragSource();
// Installs a drag source (null: none); it must outlive its installation.
void setHostDragSource(HostDragSource* source);

}  // namespace host
