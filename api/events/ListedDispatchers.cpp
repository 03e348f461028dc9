#include "api/events/ListedDispatchers.h"

#include <algorithm>
#include <optional>

#include "api/events/EventDispatcherObject.h"
#include "api/events/HeldReceivers.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio {

ListedDispatchers::~ListedDispatchers() {
    for (ListedDispatcher* member : members_) member->listGone();
}

void ListedDispatchers::remove(ListedDispatcher& member) {
    const auto found = std::find(members_.begin(), members_.end(), &member);
    if (found != members_.end()) members_.erase(found);
}

void ListedDispatchers::deliverEach(PlayerVmCore& core, const char* telemetryKey, const void* callable,
                                    DispatchOne dispatchOne) const {
    if (members_.empty()) return;
    std::vector<vexcore::EventDispatcherObject*> dispatchers;
    for (ListedDispatcher* member : members_) dispatchers.push_back(&member->listedDispatcher());
    const HeldReceivers held(core.gc(), dispatchers);
    for (vexcore::EventDispatcherObject* dispatcher : held.get()) {
        core.runEngineWork(std::nullopt, telemetryKey, dispatcher, [&] { dispatchOne(callable, *dispatcher); });
    }
}

}  // namespace lumio
