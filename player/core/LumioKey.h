#pragma once

#include <cstdint>

namespace lumio {

class SecurityContext;

// The player's record of one key press. The event model copies every field before the security
// context as opaque data (text events keep such a copy) and never reads them.
struct LumioKey {
    int32_t charCode = 0;
    int32_t keyCode = 0;
    uint8_t flags[8] = {};
    int32_t keyValue = 0;
    // The security context of the content that received the key; copies hold null.
    SecurityContext* securityContext = nullptr;
};

}  // namespace lumio
