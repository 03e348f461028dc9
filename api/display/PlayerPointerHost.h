#pragma once

#include <optional>

#include "base/geom/MATRIX.h"

namespace lumio {

class CorePlayer;
class PlayerVmCore;
class ScriptPointerHost;
class SObject;

// The player's script VM core (null while it runs none or a VM of another kind).
[[nodiscard]] PlayerVmCore* playerVmOf(const CorePlayer& player);
// The pointer host of that core (null without one).
[[nodiscard]] ScriptPointerHost* pointerHostOf(const CorePlayer& player);
// The matrix from the stage to the view's pixels for node: none off the stage or without a pointer host.
[[nodiscard]] std::optional<MATRIX> stageToViewPixelsOf(const CorePlayer& player, SObject& node);

}  // namespace lumio
