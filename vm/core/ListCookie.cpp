#include "vm/core/ListCookie.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/SystemQueries.h"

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
    if (!platform::randomBytes(&cookie, sizeof cookie)) stopProcess("Cannot read the system random source for the list cookie\n");
    return cookie;
}

void lengthCheckTrap() { stopProcess("List length guard mismatch: the list was overwritten or used after release\n"); }

void listRangeTrap() { stopProcess("List index or range outside the entries in use\n"); }

}  // namespace vexcore
