#pragma once

#include <cstdint>
#include <string>

#include "platform/gc/GCRoot.h"

namespace pelgc {
class GC;
}

namespace lumio {

class HeapScriptNameHashTable;
class LegacyRuntime;
class ScriptAtom;
class ScriptBoundValue;
class ScriptObject;
class ScriptThread;
class SObject;
struct ScriptVariable;

// Variables that text fields show. A slot bound to a field holds a ScriptBoundValue (the value and the
// field's variable path); the player keeps the set of bound variables changed since their fields were
// last updated, by variable path, and brings the fields up to date from it.
class LegacyBoundVariables {
public:
    explicit LegacyBoundVariables(pelgc::GC& gc);
    ~LegacyBoundVariables();
    LegacyBoundVariables(const LegacyBoundVariables&) = delete;
    LegacyBoundVariables& operator=(const LegacyBoundVariables&) = delete;

    // The changed set: holders by their variable path, each counted while in the set.
    [[nodiscard]] HeapScriptNameHashTable& changed() const { return *changed_; }
    // The nesting of updateAllBoundTextFields.
    int32_t updating = 0;

private:
    HeapScriptNameHashTable* changed_;
    pelgc::GCRoot root_;
};

// A bound variable's value changed: its fields are updated at the next update.
void noteBoundVariableChanged(LegacyRuntime& runtime, ScriptBoundValue& holder);
// Before a clip's variable is read: the text of the field bound to it replaces its value as a string.
void refreshBoundVariable(LegacyRuntime& runtime, ScriptObject& object, ScriptVariable& slot);
// When the variable path (an interned name) is in the changed set, its fields are updated and it
// leaves the set.
void variableChanged(LegacyRuntime& runtime, ScriptAtom path);
// Every field with an owner bound to the holder's path shows the holder's value as text.
void updateBoundTextFields(LegacyRuntime& runtime, ScriptBoundValue& holder);
// Updates the fields of every changed variable and empties the set; then the focused field shows its
// new text. A call from inside an update does nothing.
void updateAllBoundTextFields(LegacyRuntime& runtime);
// The canonical path under which fields bind the clip's variable ("_level0/clip:name"); empty when the
// name is not an interned name or the clip has no target path.
std::string clipVariablePath(LegacyRuntime& runtime, ScriptThread& clip, ScriptAtom name);
// An assignment stored a clip variable that is not bound (made anew, or made again after a delete):
// when a field is registered under its path, the slot is bound there, so the field shows this value
// and later ones.
void bindAssignedClipVariable(LegacyRuntime& runtime, ScriptObject& object, ScriptVariable& slot);
// A variable was deleted (boundName is the binding its value had, undefined when none): the binding
// leaves the changed set, and for a clip's variable the fields bound to its path show no text.
void boundVariableDeleted(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, ScriptAtom boundName);
// Every variable of the timelines of node and its subtree loses its field binding (a clip's instance
// name changed, so its variable paths did).
void unbindVariables(LegacyRuntime& runtime, SObject& node);

}  // namespace lumio
