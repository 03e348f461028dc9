#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace vexcore {

// The native object behind lumio.desktop::NativeApplication, the one application object of a core.
// It keeps the network-change closure the script half registers, for the network detector to call
// (none exists on this platform yet); the ids, descriptor and idle mode are the player's application
// record.
class NativeApplicationObject final : public EventDispatcherObject {
public:
    NativeApplicationObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The creation procedure the singleton is made with; the class's own refuses scripts.
    static ScriptObject* createNatively(ClassClosure* classObject);

    void setNetworkChangeClosure(ScriptObject* closure) { networkChangeClosure_ = closure; }

private:
    pelgc::GCMember<ScriptObject> networkChangeClosure_;
};

}  // namespace vexcore
