#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/HostDragSource.h"

namespace host {

// The clipboard a drag carries, as the drag manager steers it: ended once the drop has read it (its
// reads refused and alive false from then on).
class DragClipboard {
public:
    virtual ~DragClipboard() = default;
    virtual void endLife() = 0;
};

// An object of the display list taking part in a drag, by the engine's own handle; 0 is none.
using DragObjectId = std::uint64_t;

// What the drag manager tells the engine: start and complete go to the initiator and the drop to the
// object that accepted it; enter, over and exit are the pointer's moves over the player's window (the
// engine finds the object under the pointer). Start, exit, drop and complete carry the drop action;
// enter and over carry none, as the objects they reach may choose a new one before hearing it.
struct DragNotice {
    std::string_view type;
    double x = 0;
    double y = 0;
    std::uint32_t dropAction = 0;
};

class DragObserver {
public:
    virtual ~DragObserver() = default;
    virtual void dragNotice(const DragNotice& notice) = 0;
};

// What starting a drag asks for; the clipboard must outlive the drag.
struct DragRequest {
    DragObjectId initiator = 0;
    DragClipboard* clipboard = nullptr;
    DragStart start;
};

// One player's drag state over the installed host drag source: the drag's initiator and clipboard,
// the allowed and chosen drop actions, and the object that accepted the drop. Without a drag source
// nothing ever starts and every query answers its reset value.
class DragManager final : private DragEventSink {
public:
    explicit DragManager(DragObserver& observer) : observer_(observer) {}
    ~DragManager() override;
    DragManager(const DragManager&) = delete;
    DragManager& operator=(const DragManager&) = delete;

    [[nodiscard]] static bool isSupported() { return hostDragSource() != nullptr; }
    [[nodiscard]] bool isDragging() const { return clipboard_ != nullptr; }
    [[nodiscard]] DragObjectId dragInitiator() const { return initiator_; }
    [[nodiscard]] DragObjectId dropTarget() const { return dropTarget_; }

    // The chosen action, else the first allowed one of copy, move, link, else 0.
    [[nodiscard]] std::uint32_t dropAction() const;
    // Chooses an action (one bit, or 0 for none); kept only as far as the drag allows it.
    void setDropAction(std::uint32_t action);
    // Takes the object as the drop's target; a new target forgets the action chosen for the old one.
    void acceptDragDrop(DragObjectId target);
    // The pointer left the object: when it had taken the drop it no longer does, and its choice of
    // action is forgotten.
    void leaveTarget(DragObjectId target);

    // Starts a drag when the host can carry one and none runs, telling the initiator first (a host may
    // run the whole drag inside its start). A refused start leaves the clipboard alive.
    bool doDrag(const DragRequest& request);

    // The names of the drop actions and back: "copy", "move", "link"; anything else is "none" and 0.
    [[nodiscard]] static std::string_view actionName(std::uint32_t action);
    [[nodiscard]] static std::uint32_t actionOf(std::string_view name);

private:
    void dragEnter(double x, double y) override;
    void dragOver(double x, double y) override;
    std::uint32_t dragDrop(double x, double y) override;
    void dragExit() override;
    void dragComplete(std::uint32_t action) override;

    void endClipboard();
    // No action chosen: the allowed ones decide again.
    void forgetDropAction();
    void reset();

    DragObserver& observer_;
    DragObjectId initiator_ = 0;
    DragClipboard* clipboard_ = nullptr;
    bool clipboardEnded_ = false;
    DragObjectId dropTarget_ = 0;
    std::uint32_t allowedActions_ = 0;
    std::uint32_t dropAction_ = 0;
    bool dropActionSet_ = false;
};

}  // namespace host
