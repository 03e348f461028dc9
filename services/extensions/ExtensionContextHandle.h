#pragma once

#include <cstdint>

#include "player/core/NetworkASync.h"

namespace vexcore {
class ExtensionContextObject;
}

namespace lumio {

// An extension context as its native code names it (the LREContext). It is a message receiver of the
// context's player, so that status events posted from any thread reach the context on the player's
// thread, and while its context is usable it sits in the process's set of live handles, which a post
// consults under the set's lock before it trusts the pointer. The context and its handle unlink from
// each other when either goes first; the receiver registry deletes the handle once it is closed.
class ExtensionContextHandle final : public NetworkASync {
public:
    ExtensionContextHandle(ASyncManager& manager, CorePlayer* player, vexcore::ExtensionContextObject& context);

    [[nodiscard]] vexcore::ExtensionContextObject* context() const { return context_; }

    // The context is disposed or collected: the handle leaves the live set and is closed; posts for it
    // fail from now on.
    void retire();
    // The player shuts its receivers down before the context is disposed: the context forgets its handle.
    void close() override;

    // Queues a "status" event with copies of code and level for the context that handle names. Any
    // thread; false when handle names no live context.
    [[nodiscard]] static bool postStatusEvent(const void* handle, const char* code, const char* level);
    // How many status events were queued for this handle while it was live (each counted once queued). Any thread.
    [[nodiscard]] uint64_t postsSoFar() const;
    // On the player's thread: queues a message that arrives after every status event posted so far and
    // tells the context they were delivered.
    void postDrainedMarker();

private:
    vexcore::ExtensionContextObject* context_;
};

}  // namespace lumio
