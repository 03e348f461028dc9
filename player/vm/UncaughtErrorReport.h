#pragma once

namespace vexcore {
class ScriptException;
}

namespace lumio {

class PlayerVmCore;

// Reports an exception that ended a script the engine ran on its own (a constructor, a frame script,
// a block's initialiser): its text goes to the core's console and the player goes on.
void reportEngineScriptError(PlayerVmCore& core, vexcore::ScriptException* exception);

}  // namespace lumio
