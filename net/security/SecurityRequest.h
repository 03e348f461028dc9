#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

class SecurityContext;

// One of the granting calls of the script Security class, handed to the context table: allowDomain
// and allowInsecureDomain record grants for the caller's content, loadPolicyFile names a policy file
// to consult.
struct SecurityRequest {
    enum class Kind : int32_t { kAllowDomain = 0, kAllowInsecureDomain = 1, kLoadPolicyFile = 2 };

    SecurityContext* caller = nullptr;  // the effective context of the calling code
    Kind kind = Kind::kAllowDomain;
    std::vector<std::string> arguments;  // the call's arguments as strings
    bool result = false;                 // set by the table
};

}  // namespace lumio
