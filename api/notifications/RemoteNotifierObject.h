#pragma once

#include <cstdint>

#include "api/events/EventDispatcherObject.h"
#include "player/vm/RemoteNotifierRegistry.h"

namespace vexcore {

// The native half of lumio.notifications::RemoteNotifier: while it has listeners for "token",
// "notification" or "status" it is a member of its player's registry (once, however many listeners),
// which brings it the platform's answers.
class RemoteNotifierObject final : public EventDispatcherObject, public lumio::ListedDispatcher {
public:
    RemoteNotifierObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // Leaves the registry.
    ~RemoteNotifierObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

    EventDispatcherObject& listedDispatcher() override { return *this; }
    void listGone() override { registry_ = nullptr; }
    [[nodiscard]] bool registered() const { return registry_ != nullptr; }

private:
    // The count of the type's listeners, or null for another type.
    [[nodiscard]] uint32_t* listenerCount(String* type);

    lumio::RemoteNotifierRegistry* registry_ = nullptr;
    uint32_t notificationListeners_ = 0;
    uint32_t statusListeners_ = 0;
    uint32_t tokenListeners_ = 0;
};

}  // namespace vexcore
