#pragma once

#include <cstdint>

namespace vexcore {

// Draws the process's list cookie from the system's random source; a source that cannot be read
// stops the process, since the length guards would be worthless.
[[nodiscard]] uint32_t drawListCookie();

// The one 32-bit value per process that every list's length guard is XORed with. Drawn on first use
// and never changed, so it differs between runs and no list can predict it.
[[nodiscard]] inline uint32_t listCookie() {
    static const uint32_t cookie = drawListCookie();
    return cookie;
}

// A list found its length and its guard copy in disagreement (the header or the storage was
// overwritten), or was used after its storage was released. Stops the process at once: no
// exception, no unwinding, no recovery.
[[noreturn]] void lengthCheckTrap();

// Stops the process for a list request that would read or write outside the entries in use.
[[noreturn]] void listRangeTrap();

}  // namespace vexcore
