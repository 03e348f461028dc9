/*
 * Turns an exception into one line of text and passes it to the core's owner, whatever happens
 * while the text is made.
 */
#include "player/vm/UncaughtErrorReport.h"

#include <string>

#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"

namespace lumio {

void reportEngineScriptError(PlayerVmCore& core, vexcore::ScriptException* exception) {
    if (exception == nullptr) return;
    // Describing the error runs script (its toString) and may fail in its turn.
    std::string line = "uncaught error";
    (void)vexcore::catchScriptException(
        core,
        [&] {
            // If the conversion throws, the assignment below is not reached and the preset text is
            // traced; the empty handler swallows the second error.
            const vexcore::StringUtf8Buffer text(core.atomToString(exception->value()));
            line.assign(text.data(), static_cast<std::size_t>(text.length()));
        },
        [](vexcore::ScriptException*) {});
    core.owner().traceLine(line);
}

}  // namespace lumio
