#pragma once

#include <cstdint>

#include "api/events/EventDispatcherObject.h"

namespace vexcore {

// The native half of lumio.net::Socket: a connected stream socket's descriptor, -1 when it has none.
// So far a socket gets its descriptor only by adopting a connection a ServerSocket accepted.
class SocketObject final : public EventDispatcherObject {
public:
    SocketObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // Closes the descriptor it still holds.
    ~SocketObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // Takes over a connected descriptor (closing one held before).
    void adoptDescriptor(int32_t descriptor);
    [[nodiscard]] int32_t descriptor() const { return descriptor_; }
    // Closes the descriptor; false when there was none.
    bool closeDescriptor();

private:
    int32_t descriptor_ = -1;
};

}  // namespace vexcore
