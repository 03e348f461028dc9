#pragma once

#include <cstdint>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class RCScriptAtom;
class ScriptObject;
class ScriptThread;

// Variables of legacy code: the scope list a name is resolved along, finding and assigning variables
// by name or path ("a/b:c", "a.b.c", a slash path to a clip), and their values as text.

// The scope of one lookup: up to 17 objects, innermost first; a dead entry is null and skipped.
struct LegacyScopeList {
    static constexpr int32_t kMaxEntries = 17;
    ScriptObject* entries[kMaxEntries] = {};
    int32_t count = 0;
};

// Fills list for code targeting clip (null: the root movie): the target's object alone in version-4
// code; else the running context's scope chain (at most 16 entries) with the entry before the last
// made the target, or the target and the global object. Answers the target.
ScriptThread* buildScopeList(LegacyRuntime& runtime, ScriptThread* clip, LegacyScopeList& list);

// The variable of that name seen from target (null: the root movie); thisOut (may be null) gets the
// object it was found in, or undefined for a clip named by a slash path. flags as the member lookups.
bool findVariable(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name, RCScriptAtom& value,
                  RCScriptAtom* thisOut, uint32_t flags);
// Assigns the variable: a bound field's "scroll", a clip property, an existing variable or a setter
// along the scope, else a new variable on the entry before the last (normally the target clip).
void setVariable(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name, ScriptAtom value);
// The same with a C-text name and a string value made by the target movie's version.
void setVariableText(LegacyRuntime& runtime, ScriptThread* target, const char* name, const char* value);

// The variable's value as text (newly allocated, systemAlloc), null when not found; the strict form
// converts objects as the newer natives do.
[[nodiscard]] char* getVariableText(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name);
[[nodiscard]] char* getVariableTextByName(LegacyRuntime& runtime, ScriptThread* target, const char* name);
[[nodiscard]] char* getVariableTextStrict(LegacyRuntime& runtime, ScriptThread* target, ScriptAtom name);

// Whether version 8 behaviour applies: the running code is of version 8 or later, or with none
// running, the root movie or a movie above it is.
[[nodiscard]] bool isLmv8OrLater(LegacyRuntime& runtime);

}  // namespace lumio
