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
    // A cookie of 0 is kept like any other; it only leaves every call of listCookie on this path.
    // The copy is written inside the one-time initialisation, so exactly once; the release store then
    // publishes it to the threads that load the atomic with acquire.
    static const uint32_t cookie = [] {
        const uint32_t drawn = drawListCookie();
        drawnListCookieCopy = drawn;
        return drawn;
    }();
    drawnListCookie.store(cookie, std::memory_order_release);
    return cookie;
}

void lengthCheckTrap() { stopProcess("List length guard mismatch: the list was overwritten or used after release\n"); }

void listRangeTrap() { stopProcess("List index or range outside the entries in use\n"); }

}  // namespace vexcore
