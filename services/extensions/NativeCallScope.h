#pragma once

#include <cstdint>
#include <optional>

#include "api/external/ExtensionContextObject.h"
#include "services/extensions/LumioExtension.h"
#include "vm/core/Atom.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

// What the functions of the native interface share: the calling thread's context, handles to values
// and back, and script work run so that no exception reaches native code.
namespace lumio::native_call {

// Script work for native code: runs region under a try frame that takes every exception, and gives
// the thrown value, registered as a handle of the context, when it threw.
template <typename Region>
[[nodiscard]] std::optional<vexcore::Atom> runScript(vexcore::ExtensionContextObject& context, Region&& region) {
    std::optional<vexcore::Atom> thrown;
    vexcore::Toplevel& toplevel = context.callToplevel();
    (void)vexcore::catchScriptException(*toplevel.core(), region, [&](vexcore::ScriptException* exception) {
        thrown = exception != nullptr ? exception->value() : vexcore::kUndefinedAtom;
        (void)context.registerHandle(*thrown);
    });
    return thrown;
}

// The "errorID" of a thrown error object; -1 for other values or when reading it throws.
[[nodiscard]] int32_t thrownErrorId(vexcore::ExtensionContextObject& context, vexcore::Atom thrown);

// Stores the thrown value's handle where native code asked for it.
inline void storeThrown(LREObject* thrownException, vexcore::Atom thrown) {
    if (thrownException != nullptr) *thrownException = reinterpret_cast<LREObject>(thrown);
}

}  // namespace lumio::native_call
