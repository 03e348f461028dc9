#pragma once

#include "platform/host/DragManager.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The native half of lumio.desktop::Clipboard: the state a drag that carries the clipboard gives it.
// It dies once the drop has read it; a dead clipboard refuses every access.
class ClipboardObject final : public ScriptObject, public host::DragClipboard {
public:
    ClipboardObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    void endLife() override { alive_ = false; }
    [[nodiscard]] bool alive() const { return alive_; }

private:
    bool alive_ = true;
};

}  // namespace vexcore
