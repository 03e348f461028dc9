#pragma once

namespace lumio {

class ScriptPlayer;
class SObject;

// The movie whose content placed or made the node: its own character's, else its nearest
// ancestor's; null when none has one.
[[nodiscard]] ScriptPlayer* movieOfNode(const SObject& node);

}  // namespace lumio
