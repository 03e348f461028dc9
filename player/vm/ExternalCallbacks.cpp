#include "player/vm/ExternalCallbacks.h"

#include <algorithm>
#include <utility>

#include "net/security/SecurityContext.h"
#include "player/vm/PinnedObjects.h"

namespace lumio {

const SecurityContext* ExternalCallbacks::add(const SecurityContext& caller, std::string name,
                                              vexcore::ScriptObject* closure, bool nullCallback) {
    const auto same = std::find_if(records_.begin(), records_.end(),
                                   [&name](const Record& record) { return record.name == name; });
    vexcore::ScriptObject* replaced = nullptr;
    if (same != records_.end()) {
        if (!SecurityContext::canAccess(caller, same->owner, true)) return same->owner;
        replaced = same->closure;
        records_.erase(same);
    }
    if (closure != nullptr) pins_.pin(closure);
    records_.insert(records_.begin(), Record{std::move(name), &caller, closure, nullCallback});
    // A closure registered under several names stays pinned while any of them holds it.
    if (replaced != nullptr && !holds(replaced)) pins_.unpin(replaced);
    return nullptr;
}

bool ExternalCallbacks::holds(const vexcore::ScriptObject* closure) const {
    return std::any_of(records_.begin(), records_.end(),
                       [closure](const Record& record) { return record.closure == closure; });
}

}  // namespace lumio
