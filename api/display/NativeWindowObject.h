#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace lumio {
class PlatformWindow;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.display::NativeWindow. A window the player's window factory bound
// has its platform window and its Stage; every other window is inert and answers as the stub it is.
// Listeners for "move" and "moving" coming and going tell the platform window whether to track moves.
class NativeWindowObject final : public EventDispatcherObject {
public:
    NativeWindowObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static NativeWindowObject* fromObject(ScriptObject* object) {
        return dynamic_cast<NativeWindowObject*>(object);
    }
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    void listenerAdded(String* type) override { updateMoveTracking(type); }
    void listenerRemoved(String* type) override { updateMoveTracking(type); }

    // Binds the window: a null options object is TypeError 2007. A window made by script once the core
    // has its first window stays inert; a later window made natively must agree with the player in
    // being "gpu" (IllegalOperationError 1508) and is left inert here, where the platform makes one
    // window only. The first window gets the main stage and the platform window.
    void init(ScriptObject* options, bool isScriptCreated);

    // The platform window of a bound window, while the player has it.
    [[nodiscard]] lumio::PlatformWindow* platformWindow();
    [[nodiscard]] ScriptObject* stage() const { return stage_.get(); }
    [[nodiscard]] ScriptObject* ownedWindows() const { return ownedWindows_.get(); }

private:
    void updateMoveTracking(String* type);

    // Asked of the player on each use: the player may drop its window before the script object goes.
    bool bound_ = false;
    pelgc::GCMember<ScriptObject> stage_;
    pelgc::GCMember<ScriptObject> ownedWindows_;
};

}  // namespace vexcore
