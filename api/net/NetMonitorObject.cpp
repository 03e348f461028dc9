// The natives of lumio.net::NetMonitor: listening to the player's net monitor and listing the net
// streams the calling code may access.
#include "api/net/NetMonitorObject.h"

#include <cstdint>
#include <vector>

#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

NetMonitorObject::~NetMonitorObject() {
    if (monitor_ != nullptr) monitor_->removeListener(*this);
}

ScriptObject* NetMonitorObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NetMonitorObject(instances, classObject->prototypePtr());
}

void NetMonitorObject::listenTo(lumio::NetMonitor& monitor) {
    if (monitor_ != nullptr) return;
    monitor_ = &monitor;
    monitor.addListener(*this);
}

// A core of no player has no net monitor: the object then hears nothing.
void NetMonitor__listen(MethodEnv* env, NetMonitorObject* self) {
    if (auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core())) self->listenTo(core->netMonitor());
}

// A new Array of the streams' objects.
Atom NetMonitor__accessibleStreams(MethodEnv* env, NetMonitorObject* /*self*/) {
    Toplevel& toplevel = *env->toplevel();
    ScriptObject* array = toplevel.newArray(nullptr, 0);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (core == nullptr) return objectAtom(array);
    uint32_t index = 0;
    for (ScriptObject* stream : core->netMonitor().streamsFor(lumio::native::securityContext(toplevel))) {
        array->setUintProperty(index++, objectAtom(stream));
    }
    return objectAtom(array);
}

}  // namespace vexcore
