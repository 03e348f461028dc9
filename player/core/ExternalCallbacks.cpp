/*
 * Holds records in three lists: standing ones that find and invoke reach, retired ones that add
 * replaced, and ones removed during a call. Removals go through take, which reads the call depth
 * that invoke keeps to choose between destroying a record and parking it.
 */
#include "player/core/ExternalCallbacks.h"

#include <algorithm>
#include <iterator>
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
    // On a refusal the new record is destroyed on return and the standing one stays as it was.
    if (owner != &caller && !mayScript(caller, owner)) return owner;
    // The new record takes the old one's slot, so replacing a name does not move it to the front.
    retired_.push_back(std::exchange(*same, std::move(record)));
    return nullptr;
}

ExternalCallbacks::Record* ExternalCallbacks::find(std::string_view name) const {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [name](const std::unique_ptr<Record>& listed) { return listed->name == name; });
    return found != records_.end() ? found->get() : nullptr;
}

std::optional<std::string> ExternalCallbacks::invoke(std::string_view name, const std::string& request) {
    Record* record = find(name);
    if (record == nullptr) return std::nullopt;
    ++callDepth_;
    std::optional<std::string> answer = record->invoke(request);
    // A nested call lowers the depth from 2 to 1 and leaves the parked records; the outer one
    // reaches 0 and destroys them.
    if (--callDepth_ == 0) removedDuringCall_.clear();
    return answer;
}

void ExternalCallbacks::removeMovieCallbacks(const ScriptPlayer* movie, bool clearScriptCallbacks) {
    take(records_, [movie, clearScriptCallbacks](const Record& record) {
        const ScriptPlayer* registeredBy = record.movie();
        // A legacy record is judged by its movie alone, whatever clearScriptCallbacks says.
        if (registeredBy != nullptr) return registeredBy == movie;
        return clearScriptCallbacks && record.clearedOnUnload();
    });
    if (clearScriptCallbacks) take(retired_, [](const Record&) { return true; });
}

void ExternalCallbacks::remove(const std::function<bool(const Record&)>& which) {
    take(records_, which);
    take(retired_, which);
}

void ExternalCallbacks::clear() { remove([](const Record&) { return true; }); }

void ExternalCallbacks::take(std::vector<std::unique_ptr<Record>>& from, const std::function<bool(const Record&)>& which) {
    // The partition leaves the picked records whole behind the kept ones, so they can still be
    // moved out before the erase.
    const auto kept = std::stable_partition(from.begin(), from.end(),
                                            [&which](const std::unique_ptr<Record>& record) { return !which(*record); });
    if (callDepth_ > 0) std::move(kept, from.end(), std::back_inserter(removedDuringCall_));
    from.erase(kept, from.end());
}

}  // namespace lumio
