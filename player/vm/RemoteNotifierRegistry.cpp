#include "player/vm/RemoteNotifierRegistry.h"

#include <algorithm>

#include "player/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/HeldReceivers.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// Each member in list order, held for the walk; the list may change under a listener.
template <typename Dispatch>
void deliverToRemoteNotifiers(PlayerVmCore& core, std::vector<vexcore::EventDispatcherObject*> members,
                              Dispatch dispatch) {
    if (members.empty()) return;
    const HeldReceivers held(core.gc(), std::move(members));
    for (vexcore::EventDispatcherObject* notifier : held.get()) {
        core.runEngineWork(std::nullopt, ".player.notification", notifier, [&] { dispatch(*notifier); });
    }
}

}  // namespace

RemoteNotifierRegistry::~RemoteNotifierRegistry() {
    for (RemoteNotifierMember* member : members_) member->registryGone();
}

std::vector<vexcore::EventDispatcherObject*> RemoteNotifierRegistry::dispatchers() const {
    std::vector<vexcore::EventDispatcherObject*> dispatchers;
    for (RemoteNotifierMember* member : members_) dispatchers.push_back(&member->notifierDispatcher());
    return dispatchers;
}

void RemoteNotifierRegistry::remove(RemoteNotifierMember* notifier) {
    const auto found = std::find(members_.begin(), members_.end(), notifier);
    if (found != members_.end()) members_.erase(found);
}

void RemoteNotifierRegistry::deliverToken(PlayerVmCore& core, std::string_view token) {
    const std::string text(token);
    deliverToRemoteNotifiers(core, dispatchers(), [&](vexcore::EventDispatcherObject& notifier) {
        (void)notifier.dispatchRemoteNotificationToken(core.constantString(ConstantString::Token), false, false,
                                                       core.newStringUTF8(text.c_str(), static_cast<int32_t>(text.size())));
    });
}

void RemoteNotifierRegistry::deliverNotification(PlayerVmCore& core, const Payload& payload) {
    deliverToRemoteNotifiers(core, dispatchers(), [&](vexcore::EventDispatcherObject& notifier) {
        vexcore::ScriptObject* data = notifier.scriptToplevel().newObject();
        for (const auto& [key, value] : payload) {
            vexcore::String* name = core.internStringUTF8(key.c_str(), static_cast<int32_t>(key.size()));
            vexcore::String* text = core.newStringUTF8(value.c_str(), static_cast<int32_t>(value.size()));
            data->setAtomProperty(vexcore::stringAtom(name), vexcore::stringAtom(text));
        }
        (void)notifier.dispatchRemoteNotificationEvent(core.constantString(ConstantString::Notification), false, false,
                                                       data);
    });
}

void RemoteNotifierRegistry::deliverFailure(PlayerVmCore& core, std::string_view error) {
    const std::string code = "Error: " + std::string(error);
    deliverToRemoteNotifiers(core, dispatchers(), [&](vexcore::EventDispatcherObject& notifier) {
        (void)notifier.dispatchStatusEvent(core.constantString(ConstantString::Status), false, false,
                                           core.newStringUTF8(code.c_str(), static_cast<int32_t>(code.size())),
                                           core.constantString(ConstantString::Error));
    });
}

}  // namespace lumio
