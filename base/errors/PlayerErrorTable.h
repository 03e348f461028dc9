#pragma once

#include <cstdint>

#include "vm/core/ErrorId.h"
#include "vm/core/ErrorTable.h"

namespace lumio {

// The player's numbered script errors, expanded from PlayerErrors.def. A throw site names one of these.
enum class PlayerError : int32_t {
#define PLAYER_ERROR(id, identifier, message) identifier = id,
#include "base/errors/PlayerErrors.def"
};

// The id as the toplevel's throw family takes it.
[[nodiscard]] constexpr vexcore::ErrorId playerError(PlayerError id) { return static_cast<vexcore::ErrorId>(id); }

// The player's message table (English), for the host core's error-message hook.
[[nodiscard]] const vexcore::ErrorTable& playerErrorTable();

// The table that answers an id: the player's when it has it (2108 is in both; the player's text
// wins), else the VM core's.
[[nodiscard]] const vexcore::ErrorTable& errorTableFor(int32_t id);

}  // namespace lumio
