#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

struct CharacterRecord;
class LegacyRuntime;
class ScriptObject;
class ScriptPlayer;
class ScriptThread;
class SObject;

// Script depths of legacy clips: a script depth d is the internal depth d + 16384, so that what the
// timeline places (from internal depth 1, script depth -16383) lies below everything scripts create.
inline constexpr int32_t kScriptDepthOffset = 0x4000;
// The character id a movie's empty clips show: an empty one-frame sprite, made on first use.
inline constexpr uint16_t kEmptyClipCharacterId = 65530;

// The shared clip-creation operations of the legacy natives: a library symbol attached as a new child of
// parent, and a new empty child clip. Each removes whatever sits at the depth first, places the child
// under the instance name at internal depth scriptDepth + 16384 and copies the init object's properties
// onto the new clip (built-in properties through the property setters). Null when refused: a negative
// internal depth outside version 5 or older code, a reserved depth, a symbol the parent's movie does not
// export (import placeholders followed from movie version 6), an empty-clip id taken by a character of
// another kind, or a placement the timeline refuses.
ScriptThread* attachLibraryClip(LegacyRuntime& runtime, ScriptThread& parent, const char* symbol, const char* name,
                                int32_t scriptDepth, ScriptObject* initObject);
ScriptThread* attachEmptyClip(LegacyRuntime& runtime, ScriptThread& parent, const char* name, int32_t scriptDepth);

// The character the movie exports under symbol, import placeholders followed from movie version 6;
// null when there is none.
[[nodiscard]] CharacterRecord* exportedCharacter(const ScriptPlayer& movie, const char* symbol);

// The movie's empty-clip character (kEmptyClipCharacterId), made on first use; null when the movie's
// last bytes are not there yet or the id is taken by a character of another kind.
[[nodiscard]] CharacterRecord* emptyClipCharacter(ScriptPlayer& movie);

// The internal depth of a script depth (scriptDepth + 16384) when scripts may place there: none above
// the highest level scripts may use, nor below 0 outside version 5 or older code.
[[nodiscard]] std::optional<int32_t> scriptPlaceableDepth(const LegacyRuntime& runtime, int32_t scriptDepth);

// Places the character as a new child of the parent's node at the internal depth under the instance
// name, after removing whatever lay there; a parent placed as a mask passes its clip depth on. Null
// when the parent has no node or the timeline refuses the placement.
SObject* placeScriptNode(ScriptThread& parent, const CharacterRecord& character, const char* name, int32_t depth);

// Whether scripts may remove what lies at the internal depth: from the first script depth up to below
// 1064960 for content before version 9, up to below 2130706416 from it.
[[nodiscard]] bool isScriptRemovableDepth(const LegacyRuntime& runtime, int32_t depth);

// Whether code of the running actions is of version 5 or older, which gets no new clip back.
[[nodiscard]] bool runsVersion5Code(const LegacyRuntime& runtime);

}  // namespace lumio
