/*
 * Stores registrations in one vector, searched from the oldest entry. Lookup and removal by name
 * share entryOf, so they settle on the same entry, while nameOf goes the other way, by function
 * identity. Adding does not look for duplicates, so replacing a name means remove, then add.
 */
#include "player/legacy/LegacyClassRegistry.h"

#include <algorithm>

#include "base/text/CText.h"
#include "player/legacy/HeldScriptObject.h"

namespace lumio {

// Allocated singly, so growth of the vector moves only pointers and the root inside held keeps
// covering a fixed address.
struct LegacyClassRegistry::Entry {
    Entry(pelgc::GC& gc, const SecurityContext* owner, const char* registeredName, ScriptObject& classFunction)
        : context(owner), name(registeredName), held(gc, classFunction) {}

    const SecurityContext* context;
    std::string name;
    HeldScriptObject held;
};

LegacyClassRegistry::LegacyClassRegistry(pelgc::GC& gc) : gc_(gc) {}

LegacyClassRegistry::~LegacyClassRegistry() = default;

std::vector<std::unique_ptr<LegacyClassRegistry::Entry>>::const_iterator LegacyClassRegistry::entryOf(
    const SecurityContext* context, const char* name, bool caseSensitive) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& entry) {
        return entry->context == context && equalsWithCase(entry->name.c_str(), name, caseSensitive ? 1 : 0);
    });
}

ScriptObject* LegacyClassRegistry::find(const SecurityContext* context, const char* name, bool caseSensitive) const {
    const auto found = entryOf(context, name, caseSensitive);
    return found != entries_.end() ? (*found)->held.object : nullptr;
}

// A class added as "A" and then as "B" answers "A"; the text belongs to the entry and dies with
// it.
const char* LegacyClassRegistry::nameOf(const SecurityContext* context, const ScriptObject& classFunction) const {
    for (const auto& entry : entries_) {
        if (entry->context == context && entry->held.object == &classFunction) return entry->name.c_str();
    }
    return nullptr;
}

void LegacyClassRegistry::remove(const SecurityContext* context, const char* name, bool caseSensitive) {
    const auto found = entryOf(context, name, caseSensitive);
    // Destroying the entry gives up the class's count and root.
    if (found != entries_.end()) entries_.erase(found);
}

void LegacyClassRegistry::add(const SecurityContext* context, const char* name, ScriptObject& classFunction) {
    entries_.push_back(std::make_unique<Entry>(gc_, context, name, classFunction));
}

}  // namespace lumio
