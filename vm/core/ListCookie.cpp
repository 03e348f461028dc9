#include "vm/core/ListCookie.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vexcore {

namespace {

// Writes the reason straight to standard error (no buffering, no allocation) and aborts.
[[noreturn]] void stopProcess(const char* reason) {
    const ssize_t ignored = write(STDERR_FILENO, reason, std::strlen(reason));
    (void)ignored;
    std::abort();
}

}  // namespace

uint32_t drawListCookie() {
    uint32_t cookie = 0;
    ssize_t got = 0;
    do {
        got = getrandom(&cookie, sizeof cookie, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof cookie)) stopProcess("Cannot read the system random source for the list cookie\n");
    return cookie;
}

void lengthCheckTrap() { stopProcess("List length guard mismatch: the list was overwritten or used after release\n"); }

void listRangeTrap() { stopProcess("List index or range outside the entries in use\n"); }

}  // namespace vexcore
