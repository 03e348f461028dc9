#include "vm/core/DomainEnvCookies.h"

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

DomainEnvCookies drawCookies() {
    DomainEnvCookies cookies{};
    std::size_t filled = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&cookies);
    while (filled < sizeof cookies) {
        const ssize_t got = getrandom(bytes + filled, sizeof cookies - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) stopProcess("Cannot read the system random source for the domain memory guard\n");
        filled += static_cast<std::size_t>(got);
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
