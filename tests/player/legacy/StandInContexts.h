#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "net/security/SecurityContextTable.h"
#include "tests/net/security/SecurityTestHost.h"

namespace lumio::testing {

// A security context for content the legacy tests tell apart by number only: each number gets the
// context of a legacy movie of its own site, made once for the process.
inline SecurityContext* standInContext(uintptr_t number) {
    static SecurityTestHost host;
    static SecurityContextTable table(host);
    static std::map<uintptr_t, SecurityContext*> made;
    SecurityContext*& context = made[number];
    if (context == nullptr) {
        const std::string url = "http://content" + std::to_string(number) + ".lan/m.lmv";
        context = table.contextForURL(UrlResolution(url), 9, false, SecurityContextTable::kUseNetwork);
    }
    return context;
}

}  // namespace lumio::testing
