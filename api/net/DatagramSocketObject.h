#pragma once

#include "api/events/EventDispatcherObject.h"
#include "api/net/DatagramSocketCore.h"

namespace vexcore {

// The native half of lumio.net::DatagramSocket: the socket logic, with this object receiving its events.
class DatagramSocketObject final : public EventDispatcherObject {
public:
    DatagramSocketObject(DispatchTable* vtable, ScriptObject* delegate)
        : EventDispatcherObject(vtable, delegate), socket_(this) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] DatagramSocketCore& socket() { return socket_; }

private:
    DatagramSocketCore socket_;
};

}  // namespace vexcore
