#pragma once

#include <atomic>
#include <cstdint>

namespace vexcore {

// Draws the process's list cookie from the system's random source; a source that cannot be read
// stops the process, since the length guards would be worthless.
[[nodiscard]] uint32_t drawListCookie();

// The cookie once drawn, 0 before, for the code that makes or fills a list's storage: a function-local
// static's guard would put a call on that path, and a loop that appends to a list then keeps its
// Number accumulators in memory across the call instead of in registers.
inline std::atomic<uint32_t> drawnListCookie{0};

// The same cookie as a plain word, written once by the draw before the atomic publishes it. The
// length checks read this one: a list's guard was made from listCookie(), so any list that exists was
// made after the draw and the copy holds the cookie for every thread that can use the list. A plain
// load lets the C++ compiler keep the cookie, a list's storage and its length in registers across a
// run of element accesses that stores nothing of their types (such as a vector of Numbers read and
// written in a solver's loop); an atomic load, even a relaxed one, is made again at every access and
// makes the compiler load the list's header again after it.
inline uint32_t drawnListCookieCopy = 0;

// Draws the cookie exactly once (on the first call from any thread), publishes it and returns it.
[[nodiscard, gnu::cold]] uint32_t drawListCookieOnce();

// The one 32-bit value per process that every list's length guard is XORed with. Drawn on first use
// and never changed, so it differs between runs and no list can predict it. Read where a list's
// storage is made or its guard refreshed; the length checks of existing lists read the plain copy.
[[nodiscard, gnu::always_inline]] inline uint32_t listCookie() {
    const uint32_t cookie = drawnListCookie.load(std::memory_order_acquire);
    if (cookie != 0) [[likely]] return cookie;
    return drawListCookieOnce();
}

// The cookie for the length check of a list that exists (see drawnListCookieCopy).
[[nodiscard, gnu::always_inline]] inline uint32_t existingListCookie() { return drawnListCookieCopy; }

// A list found its length and its guard copy in disagreement (the header or the storage was
// overwritten), or was used after its storage was released. Stops the process at once: no
// exception, no unwinding, no recovery.
[[noreturn]] void lengthCheckTrap();

// Stops the process for a list request that would read or write outside the entries in use.
[[noreturn]] void listRangeTrap();

}  // namespace vexcore
