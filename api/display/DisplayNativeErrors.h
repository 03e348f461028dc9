#pragma once

#include <string>

#include "base/errors/PlayerErrorTable.h"
#include "vm/core/BuiltinClassIds.h"

namespace vexcore {
class MethodEnv;
class ScriptObject;
class Toplevel;
}

namespace lumio {
class PlayerVmCore;
class SObject;
}

namespace lumio::display_errors {

// The numbered errors the display objects' natives raise, each by the class the scripts see.

// TypeError 2007 "Parameter %1 must be non-null." naming the parameter.
[[noreturn]] void nullParameter(vexcore::Toplevel& toplevel, const char* parameterName);
// ArgumentError (or another class) 2004 "One of the parameters is invalid.".
[[noreturn]] void invalidParameter(vexcore::Toplevel& toplevel,
                                   vexcore::BuiltinClassId errorClass = vexcore::BuiltinClassId::ArgumentError);
// An ArgumentError of the player's table, with up to two texts.
[[noreturn]] void argumentError(vexcore::Toplevel& toplevel, PlayerError id, const char* a1 = nullptr,
                                const char* a2 = nullptr);

// InvalidLMVError 2136 "The LMV file %1 contains invalid data." naming the movie whose code runs,
// else the node's movie, else the player's root movie: a display class met a character it cannot show.
[[noreturn]] void invalidMovie(vexcore::MethodEnv* env, const SObject* node);
// The same error naming the given movie URL.
[[noreturn]] void invalidMovie(PlayerVmCore& core, const std::string& url);
// A display class met a character of another kind: the player is asked to stop and the error above
// is raised.
[[noreturn]] void refuseDamagedMovie(vexcore::MethodEnv* env, const SObject* node);

// SecurityError 2047 naming the property, the running code and the owner, unless the running code
// may script the content that owns the display object (the stage and objects of no content are every
// caller's).
void requireScriptableOwner(vexcore::MethodEnv* env, vexcore::ScriptObject* displayObject, const char* property);

}  // namespace lumio::display_errors
