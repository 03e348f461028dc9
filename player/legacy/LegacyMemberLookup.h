#pragma once

#include <cstdint>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class RCScriptAtom;
class ScriptObject;

// Reading a member of a legacy object: the object's own slots under the version visibility bits, the
// built-in names of clips ("_global", "_parent", "_root", levels, child clips, clip properties), the
// "scroll" properties of a bound variable path, the prototype chain (at most 256 steps), getter
// properties and "__resolve".

// The longest prototype chain a walk follows.
inline constexpr int32_t kMaxPrototypeSteps = 256;

// Flags of the member lookups.
inline constexpr uint32_t kMemberUseResolve = 1;         // a missing name goes to "__resolve"
inline constexpr uint32_t kMemberReportFoundObject = 2;  // foundObject gets where an inherited name was found

// The version the lookups run by: the running actions', the newest when none run.
[[nodiscard]] int32_t lookupVersion(const LegacyRuntime& runtime);

// Whether the running script may touch the object: at once when it belongs to the current security
// context, else by the player's access rule (a refusal reported when report is set).
[[nodiscard]] bool canAccessScriptObject(LegacyRuntime& runtime, const ScriptObject& object, bool report);

// The lookup of content before LMV 7 (names by the current movie's case rule) and that of LMV 7 and
// later (names compared exactly). True with the value when found; foundObject (may be null) gets the
// object the name was found in when asked and it is not the object searched.
bool getMember(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value, uint32_t flags,
               ScriptObject** foundObject);
bool getMemberCaseSensitive(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value,
                            uint32_t flags, ScriptObject** foundObject);
// getMemberCaseSensitive when the current movie compares names with their case, else getMember.
bool getMemberByMovieCase(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, RCScriptAtom& value,
                          uint32_t flags, ScriptObject** foundObject);

}  // namespace lumio
