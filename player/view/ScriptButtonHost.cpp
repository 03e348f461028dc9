/*
 * Answers the button tracker's questions from a node's legacy properties and the player's content
 * version, and passes state changes on to the node's script button.
 */
#include "player/view/ScriptButtonHost.h"

#include "player/core/CorePlayer.h"
#include "player/vm/LegacyNodeProperties.h"
#include "player/vm/SimpleButtonObject.h"

namespace lumio {

bool ScriptButtonHost::buttonEnabled(SObject& node) { return legacyBooleanOf(&node, LegacyBoolean::Enabled, true); }

bool ScriptButtonHost::tracksAsMenu(SObject& node) { return legacyTrackAsMenu(&node); }

int32_t ScriptButtonHost::contentVersion() { return player_.contentVersion(); }

void ScriptButtonHost::setButtonState(SObject& node, int32_t state) {
    (void)vexcore::showScriptButtonState(node, state, false);
}

}  // namespace lumio
