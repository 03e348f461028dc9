#include "vm/core/ListCookie.h"

#include "platform/os/SystemQueries.h"
#include "vm/core/ProcessStop.h"

namespace vexcore {

uint32_t drawListCookie() {
    uint32_t cookie = 0;
    if (!platform::randomBytes(&cookie, sizeof cookie)) stopProcess("Cannot read the system random source for the list cookie\n");
    return cookie;
}

uint32_t drawListCookieOnce() {
    // A cookie of 0 is kept like any other; it only leaves every access on this path.
    static const uint32_t cookie = drawListCookie();
    drawnListCookie.store(cookie, std::memory_order_relaxed);
    return cookie;
}

void lengthCheckTrap() { stopProcess("List length guard mismatch: the list was overwritten or used after release\n"); }

void listRangeTrap() { stopProcess("List index or range outside the entries in use\n"); }

}  // namespace vexcore
