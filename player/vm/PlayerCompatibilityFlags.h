#pragma once

#include <cstdint>

#include "vm/core/CompatibilityFlags.h"

namespace lumio {

// The player's compatibility record: the VM's bits plus a word of player behaviour switches. The
// switches accumulate with the content version like the VM's; player code tests single bits.
struct PlayerCompatibilityFlags : vexcore::CompatibilityFlags {
    uint64_t playerBits = 0;

    [[nodiscard]] constexpr bool hasPlayerBit(int32_t bit) const { return (playerBits >> bit & 1) != 0; }

    // The shared, immutable record of a content version (versions below 0 read as 0, above the
    // default level as the default level).
    [[nodiscard]] static const PlayerCompatibilityFlags& forVersion(int32_t version);
    // The player record when flags is one of forVersion's, else null (a record the VM made itself).
    [[nodiscard]] static const PlayerCompatibilityFlags* of(const vexcore::CompatibilityFlags* flags);
};

// The player switches a content version sets: bits 0 up to the highest row's bit that the version
// reaches (none below version 2).
[[nodiscard]] uint64_t playerBitsForVersion(int32_t version);

// The player part of a compatibility record the caller allocated (a movie's own record): its player
// bits keep what they hold and gain those of the version.
void initPlayerCompatibilityFlags(PlayerCompatibilityFlags& flags, int32_t version);

}  // namespace lumio
