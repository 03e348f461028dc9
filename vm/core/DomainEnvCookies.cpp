#include "vm/core/DomainEnvCookies.h"

#include "platform/os/SystemQueries.h"
#include "vm/core/ProcessStop.h"

namespace vexcore {

namespace {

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
