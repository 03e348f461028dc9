#include "vm/core/DomainEnvCookies.h"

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

DomainEnvCookies drawCookies() {
    DomainEnvCookies cookies{};
    if (!platform::randomBytes(&cookies, sizeof cookies)) {
        stopProcess("Cannot read the system random source for the domain memory guard\n");
    }
    return cookies;
}

}  // namespace

const DomainEnvCookies& domainEnvCookies() {
    static const DomainEnvCookies cookies = drawCookies();
    return cookies;
}

void domainMemoryGuardStop() { stopProcess("Domain memory guard mismatch: the global memory fields were overwritten\n"); }

}  // namespace vexcore
