/*
 * Raises script exceptions for bad arguments to display natives: each function finds the error
 * class through the caller's toplevel, and the texts it passes on become VM strings made by that
 * toplevel's core.
 */
#include "player/vm/DisplayNativeErrors.h"

#include "vm/core/ErrorClass.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::display_errors {

void nullParameter(vexcore::Toplevel& toplevel, const char* parameterName) {
    toplevel.errorClassById(vexcore::BuiltinClassId::TypeError)
        .throwError(vexcore::ErrorId::ParameterNull, toplevel.core()->newStringLatin1(parameterName));
}

void invalidParameter(vexcore::Toplevel& toplevel, vexcore::BuiltinClassId errorClass) {
    toplevel.errorClassById(errorClass).throwError(vexcore::ErrorId::InvalidParameter);
}

void argumentError(vexcore::Toplevel& toplevel, PlayerError id, const char* a1, const char* a2) {
    vexcore::VmCore* core = toplevel.core();
    // a1 and a2 are tested separately, so an absent one is passed on as a null String, not as an
    // empty text.
    toplevel.errorClassById(vexcore::BuiltinClassId::ArgumentError)
        .throwError(playerError(id), a1 != nullptr ? core->newStringLatin1(a1) : nullptr,
                    a2 != nullptr ? core->newStringLatin1(a2) : nullptr);
}

}  // namespace lumio::display_errors
