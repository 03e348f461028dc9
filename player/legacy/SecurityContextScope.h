#pragma once

#include "player/legacy/LegacyRuntime.h"

namespace lumio {

// Makes a security context the runtime's current one for a scope and restores the previous one at its
// end, however the scope is left. A null context runs the scope with no current context.
class SecurityContextScope {
public:
    SecurityContextScope(LegacyRuntime& runtime, SecurityContext* context)
        : runtime_(runtime), saved_(runtime.currentSecurityContext()) {
        runtime.setCurrentSecurityContext(context);
    }
    ~SecurityContextScope() { runtime_.setCurrentSecurityContext(saved_); }
    SecurityContextScope(const SecurityContextScope&) = delete;
    SecurityContextScope& operator=(const SecurityContextScope&) = delete;

private:
    LegacyRuntime& runtime_;
    SecurityContext* saved_;
};

}  // namespace lumio
