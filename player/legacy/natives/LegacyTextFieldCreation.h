#pragma once

#include <cstdint>

namespace lumio {

class LegacyRuntime;
class SObject;
class ScriptThread;

// The character id the text fields scripts make show: an edit-text character without definition
// data, made in a movie's dictionary on first use.
inline constexpr uint16_t kScriptTextFieldCharacterId = 65529;

// Places a new script text field under the clip's node at the internal depth with the instance name,
// an identity matrix and no colour change, after removing whatever lay there; a clip that is itself a
// clipping layer gives the field its clip depth, and the clip's display list is redrawn in full.
// Null when the clip has no node, the character cannot be made (its id taken by another kind) or the
// timeline refuses the placement.
SObject* placeScriptTextField(LegacyRuntime& runtime, ScriptThread& clip, const char* name, int32_t depth);

}  // namespace lumio
