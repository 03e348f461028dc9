/*
 * Keeps the named callbacks in two lists: the current records, and the retired ones whose closures
 * must outlive their replacement. A record takes its counted reference when built and gives it
 * back when destroyed, so moving it between the lists leaves the count alone.
 */
#include "player/vm/ExternalCallbacks.h"

#include <algorithm>
#include <utility>

#include "net/security/SecurityContext.h"
#include "vm/core/ScriptObject.h"

namespace lumio {

ExternalCallbacks::Record::Record(pelgc::GC* gc, std::string name, const SecurityContext* owner,
                                  vexcore::ScriptObject* closure, bool nullCallback)
    : pelgc::GCRoot(gc), name(std::move(name)), owner(owner), closure(closure), nullCallback(nullCallback) {
    if (closure != nullptr) closure->incrementRef();
}

ExternalCallbacks::Record::~Record() {
    if (closure != nullptr) pelgc::RCObject::decrementRef(closure);
}

const SecurityContext* ExternalCallbacks::add(const SecurityContext& caller, std::string name,
                                              vexcore::ScriptObject* closure, bool nullCallback) {
    // The search must come before the record is built, since building it moves name away.
    const auto same = std::find_if(records_.begin(), records_.end(),
                                   [&name](const std::unique_ptr<Record>& record) { return record->name == name; });
    // Only the address of caller is stored, so that context must outlive the record.
    auto record = std::make_unique<Record>(gc_, std::move(name), &caller, closure, nullCallback);
    if (same == records_.end()) {
        records_.insert(records_.begin(), std::move(record));
        return nullptr;
    }
    // On refusal the new record is destroyed on return, which releases its closure again.
    if (!SecurityContext::canAccess(caller, (*same)->owner, true)) return (*same)->owner;
    // The new record takes over the old one's slot, so a replaced name keeps its place in the
    // order.
    retired_.push_back(std::exchange(*same, std::move(record)));
    return nullptr;
}

void ExternalCallbacks::clearOnUnload() {
    std::erase_if(records_, [](const std::unique_ptr<Record>& record) { return record->nullCallback; });
    retired_.clear();
}

}  // namespace lumio
