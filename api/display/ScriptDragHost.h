#pragma once

#include <cstdint>

#include "platform/host/DragManager.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// A drag as script starts it: the interactive object that starts it, the clipboard it carries (whose
// native half the drag ends), the drag options object and the actions it allows, and where the pointer
// sits in the drag image.
struct ScriptDragRequest {
    vexcore::ScriptObject* initiator = nullptr;
    vexcore::ScriptObject* clipboard = nullptr;
    vexcore::ScriptObject* options = nullptr;
    uint32_t allowedActions = host::kDragActionsAll;
    double offsetX = 0;
    double offsetY = 0;
};

// The player's drag and drop as the drag manager's natives reach it. The stage's view implements it;
// without one no drag starts.
class ScriptDragHost {
public:
    virtual ~ScriptDragHost() = default;
    // The drag's state: whether one runs, and its drop action.
    [[nodiscard]] virtual host::DragManager& dragManager() = 0;
    // Starts a drag when the host can carry one and none runs.
    virtual void doDrag(const ScriptDragRequest& request) = 0;
    // The object takes the drop of the running drag; nothing while none runs.
    virtual void acceptDragDrop(vexcore::ScriptObject& target) = 0;
    // The running drag's initiator; null while none runs.
    [[nodiscard]] virtual vexcore::ScriptObject* dragInitiator() const = 0;
};

}  // namespace lumio
