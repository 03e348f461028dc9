// The natives of lumio.net::DatagramSocket; each forwards to the socket logic.
#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/net/DatagramSocketObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ScriptObject* DatagramSocketObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) DatagramSocketObject(instances, classObject->prototypePtr());
}

bool DatagramSocket_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return DatagramSocketCore::isSupported(vmCore != nullptr ? vmCore->owner().player() : nullptr);
}

// Application content only.
void DatagramSocket_checkSandbox(MethodEnv* env, DatagramSocketObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

void DatagramSocket_bind(MethodEnv* env, DatagramSocketObject* self, int32_t port, String* address) {
    self->socket().bind(env, port, address);
}

void DatagramSocket_connect(MethodEnv* env, DatagramSocketObject* self, String* address, int32_t port) {
    self->socket().connect(env, address, port);
}

void DatagramSocket_receive(MethodEnv* env, DatagramSocketObject* self) { self->socket().receive(env); }

void DatagramSocket_close(MethodEnv* env, DatagramSocketObject* self) { self->socket().close(env); }

void DatagramSocket_send(MethodEnv* env, DatagramSocketObject* self, Atom bytes, uint32_t offset, uint32_t length,
                         String* address, int32_t port) {
    self->socket().send(env, bytes, offset, length, address, port);
}

bool DatagramSocket_get_connected(MethodEnv* /*env*/, DatagramSocketObject* self) { return self->socket().connected(); }

bool DatagramSocket_get_bound(MethodEnv* /*env*/, DatagramSocketObject* self) { return self->socket().bound(); }

String* DatagramSocket_get_localAddress(MethodEnv* env, DatagramSocketObject* self) {
    return self->socket().localAddress(env);
}

int32_t DatagramSocket_get_localPort(MethodEnv* /*env*/, DatagramSocketObject* self) { return self->socket().localPort(); }

String* DatagramSocket_get_remoteAddress(MethodEnv* env, DatagramSocketObject* self) {
    return self->socket().remoteAddress(env);
}

int32_t DatagramSocket_get_remotePort(MethodEnv* /*env*/, DatagramSocketObject* self) {
    return self->socket().remotePort();
}

}  // namespace vexcore
