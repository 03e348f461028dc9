#pragma once

#include <optional>

#include "vm/core/CallStackGuard.h"

namespace lumio {

class PlayerVm;

// The call-stack guard of a player entry: bound to the player's VM core's call stack when it has one
// (else it guards nothing), it puts the core's call-stack record list back when an out-of-memory abort unwinds past it.
class PlayerCallStackGuard {
public:
    explicit PlayerCallStackGuard(PlayerVm* vm);

private:
    std::optional<vexcore::CallStackGuard> guard_;
};

// The lock a player entry takes on the player. Entries are serialised by the collector scope already;
// both operations take and release nothing.
class PlayerEntryLock {
public:
    PlayerEntryLock() = default;
    PlayerEntryLock(const PlayerEntryLock&) = delete;
    PlayerEntryLock& operator=(const PlayerEntryLock&) = delete;
};

}  // namespace lumio
