#pragma once

#include <cstdint>

namespace vexcore {

// The per-process values that a domain environment's global-memory guard is kept with: A for the
// guard pointer, B for the pointer words and C for the size. Drawn once from the system's random
// source, so a stray write cannot forge a matching guard.
struct DomainEnvCookies {
    uintptr_t a;
    uintptr_t b;
    uint32_t c;
};

[[nodiscard]] const DomainEnvCookies& domainEnvCookies();

// A global-memory guard did not match its environment: the memory fields were overwritten. Stops the
// process at once; nothing unwinds.
[[noreturn]] void domainMemoryGuardStop();

}  // namespace vexcore
