/*
 * Shared checks that turn engine state into script results: a locked object or a failing composer
 * status becomes a thrown error, and a numeric code becomes its string constant.
 */
#include "player/vm/textengine/TextEngineNatives.h"

#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerVmCore.h"
#include "text/engine/ComposerStatus.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::textengine {

void checkUnlocked(vexcore::Toplevel& toplevel, bool locked, int32_t errorId) {
    if (!locked) return;
    auto& core = static_cast<PlayerVmCore&>(*toplevel.core());
    core.throwFormattedError(*core.apiClasses().get(ApiClass::IllegalOperationError), errorId);
}

vexcore::String* constantForCode(vexcore::Toplevel& toplevel, const ConstantEnumEntry* table, int32_t code) {
    // The row with constant 0 ends the table, so every table needs one; the first row with the
    // code wins.
    for (const ConstantEnumEntry* row = table; row->constant != 0; ++row) {
        if (row->value == code) return static_cast<PlayerVmCore&>(*toplevel.core()).constantString(row->constant);
    }
    return nullptr;
}

void throwComposerStatus(vexcore::Toplevel& toplevel, int32_t status) {
    const int32_t id = text::composerErrorId(static_cast<uint32_t>(status));
    // An id of 0 means the status raises nothing, and the caller carries on.
    if (id == 0) return;
    toplevel.errorClassById(vexcore::BuiltinClassId::Error).throwError(static_cast<vexcore::ErrorId>(id));
}

}  // namespace lumio::textengine
