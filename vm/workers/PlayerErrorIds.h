#pragma once

#include "vm/core/ErrorId.h"
#include "vm/core/ErrorTable.h"

#include <cstdint>

namespace vexcore {

// The numbered errors of workers and message channels that belong to the player's range of ids (2000 and
// up); the player's message table holds their texts.
enum class PlayerErrorId : int32_t {
    WorkerTerminateOnlyBackground = 3732,
    ChannelNotSender = 3736,
    ChannelNotReceiver = 3737,
    ChannelClosed = 3738,
};

// The id as the toplevel's throw family takes it.
[[nodiscard]] constexpr ErrorId playerError(PlayerErrorId id) { return static_cast<ErrorId>(id); }

// The texts of these ids, for a host that has no player table of its own (the player's table holds them
// with the rest of its ids).
[[nodiscard]] const ErrorTable& workerErrorTable();

}  // namespace vexcore
