#pragma once

#include <cstdint>

#include "api/events/EventDispatcherObject.h"

namespace lumio {
class PlayerVmCore;
class ServerSocketListener;
}  // namespace lumio

namespace vexcore {

// The native half of lumio.net::ServerSocket: from bind until close it holds the listener that owns
// the listening descriptor and its accept thread. A closed object is never bound again. "close" is
// dispatched when the socket closes without the script asking (the player's listener shutdown), once per
// bind; close() itself dispatches nothing.
class ServerSocketObject final : public EventDispatcherObject {
public:
    ServerSocketObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // Lets go of the listener without an event (a collected object dispatches nothing).
    ~ServerSocketObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // The natives' operations; each throws the script error of a refused call.
    void bind(MethodEnv* env, int32_t port, String* address);
    void listen(MethodEnv* env, int32_t backlog);
    void closeByScript(MethodEnv* env);
    [[nodiscard]] bool listening() const { return listening_; }
    [[nodiscard]] bool bound() const { return bound_; }
    [[nodiscard]] lumio::ServerSocketListener* listener() const { return listener_; }

    // The listener closes under the object (the player shuts its receivers down).
    void closeFromListener();
    // An accepted connection reaches the player's thread: it becomes a Socket in a "connect" event.
    void deliverConnection(int32_t descriptor);

private:
    [[nodiscard]] lumio::PlayerVmCore* playerCore() const;
    // Lets go of the listener (asking it to close) and, when offerEvent and a close is pending, dispatches
    // "close"; the object ends closed.
    void close(bool offerEvent);

    lumio::ServerSocketListener* listener_ = nullptr;
    bool listening_ = false;
    bool bound_ = false;
    bool closed_ = false;
    bool closeEventPending_ = true;
};

}  // namespace vexcore
