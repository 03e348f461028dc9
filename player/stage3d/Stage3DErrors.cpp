/*
 * Turns a Stage3D error class, an id and its text arguments into a script exception thrown through
 * the player's core. The message is formatted first, then handed with the id to the chosen class's
 * constructor.
 */
#include "player/stage3d/Stage3DErrors.h"

#include <vector>

#include "player/vm/PlayerVmCore.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// Error leaves the switch by break and shares the final return, so a value outside the enumerators
// also ends up as a plain Error.
vexcore::BuiltinClassId stage3DErrorClassId(Stage3DErrorTarget::ErrorClass errorClass) {
    switch (errorClass) {
        case Stage3DErrorTarget::ErrorClass::RangeError: return vexcore::BuiltinClassId::RangeError;
        case Stage3DErrorTarget::ErrorClass::TypeError: return vexcore::BuiltinClassId::TypeError;
        case Stage3DErrorTarget::ErrorClass::ArgumentError: return vexcore::BuiltinClassId::ArgumentError;
        case Stage3DErrorTarget::ErrorClass::Error: break;
    }
    return vexcore::BuiltinClassId::Error;
}

}  // namespace

void ToplevelStage3DErrors::raiseError(ErrorClass errorClass, int32_t id, std::span<const std::string> arguments) {
    // Natives run on a player's core only.
    auto& core = static_cast<PlayerVmCore&>(*toplevel_.core());
    std::vector<const vexcore::String*> texts;
    texts.reserve(arguments.size());
    // Passing c_str() means an argument's text ends at its first zero byte.
    for (const std::string& argument : arguments) texts.push_back(core.newStringLatin1(argument.c_str()));
    vexcore::String* message = core.formatPlayerMessage(id, texts);
    core.throwAtom(toplevel_.errorClassById(stage3DErrorClassId(errorClass)).constructError(message, id));
}

}  // namespace lumio
