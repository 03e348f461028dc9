#pragma once

#include "vm/core/ErrorId.h"

#include <cstdint>

namespace vexcore {

// The numbered errors of workers and message channels that belong to the player's range of ids (2000 and
// up); their texts are in the player's message table (base/errors/PlayerErrors.def), which a test
// checks against these ids.
enum class PlayerErrorId : int32_t {
    WorkerTerminateOnlyBackground = 3732,
    ChannelNotSender = 3736,
    ChannelNotReceiver = 3737,
    ChannelClosed = 3738,
};

// The id as the toplevel's throw family takes it.
[[nodiscard]] constexpr ErrorId playerError(PlayerErrorId id) { return static_cast<ErrorId>(id); }

}  // namespace vexcore
