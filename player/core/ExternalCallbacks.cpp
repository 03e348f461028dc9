#include "player/core/ExternalCallbacks.h"

#include <algorithm>
#include <utility>

namespace lumio {

ExternalCallbacks::Record::Record(pelgc::GC* gc, std::string name, const SecurityContext* owner)
    : pelgc::GCRoot(gc), name(std::move(name)), owner(owner) {}

const SecurityContext* ExternalCallbacks::add(const SecurityContext& caller, std::unique_ptr<Record> record,
                                              const AccessRule& mayScript) {
    const auto same = std::find_if(records_.begin(), records_.end(), [&record](const std::unique_ptr<Record>& listed) {
        return listed->name == record->name;
    });
    if (same == records_.end()) {
        records_.insert(records_.begin(), std::move(record));
        return nullptr;
    }
    const SecurityContext* owner = (*same)->owner;
    if (owner != &caller && !mayScript(caller, owner)) return owner;
    retired_.push_back(std::exchange(*same, std::move(record)));
    return nullptr;
}

ExternalCallbacks::Record* ExternalCallbacks::find(std::string_view name) const {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [name](const std::unique_ptr<Record>& listed) { return listed->name == name; });
    return found != records_.end() ? found->get() : nullptr;
}

void ExternalCallbacks::removeMovieCallbacks(const ScriptThread* movie, bool clearScriptCallbacks) {
    std::erase_if(records_, [movie, clearScriptCallbacks](const std::unique_ptr<Record>& record) {
        const ScriptThread* registeredBy = record->movie();
        if (registeredBy != nullptr) return registeredBy == movie;
        return clearScriptCallbacks && record->clearedOnUnload();
    });
    if (clearScriptCallbacks) retired_.clear();
}

void ExternalCallbacks::clear() {
    records_.clear();
    retired_.clear();
}

}  // namespace lumio
