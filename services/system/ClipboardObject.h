#pragma once

#include "shell/host/DragManager.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The native half of lumio.desktop::Clipboard: the state a drag that carries the clipboard gives it.
// It is marked while the drag runs and dies once the drop has read it; a dead clipboard refuses every
// access.
class ClipboardObject final : public ScriptObject, public host::DragClipboard {
public:
    ClipboardObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    void setDragging(bool dragging) override { dragging_ = dragging; }
    void endLife() override { alive_ = false; }
    [[nodiscard]] bool alive() const { return alive_; }
    [[nodiscard]] bool dragging() const { return dragging_; }

private:
    bool alive_ = true;
    bool dragging_ = false;
};

}  // namespace vexcore
