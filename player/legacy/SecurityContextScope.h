#pragma once

#include "player/legacy/LegacyRuntime.h"

namespace lumio {

// Makes a security context the runtime's current one, and a context (the same one unless given) its
// effective one, for a scope; restores both at its end, however the scope is left. A null context
// runs the scope with no such context.
class SecurityContextScope {
public:
    SecurityContextScope(LegacyRuntime& runtime, SecurityContext* context)
        : SecurityContextScope(runtime, context, context) {}
    SecurityContextScope(LegacyRuntime& runtime, SecurityContext* context, SecurityContext* effective)
        : runtime_(runtime),
          savedCurrent_(runtime.currentSecurityContext()),
          savedEffective_(runtime.effectiveSecurityContext()) {
        runtime.setCurrentSecurityContext(context);
        runtime.setEffectiveSecurityContext(effective);
    }
    ~SecurityContextScope() {
        runtime_.setCurrentSecurityContext(savedCurrent_);
        runtime_.setEffectiveSecurityContext(savedEffective_);
    }
    SecurityContextScope(const SecurityContextScope&) = delete;
    SecurityContextScope& operator=(const SecurityContextScope&) = delete;

private:
    LegacyRuntime& runtime_;
    SecurityContext* savedCurrent_;
    SecurityContext* savedEffective_;
};

// Runs a scope with no current and no effective security context.
class SecurityContextClearScope : public SecurityContextScope {
public:
    explicit SecurityContextClearScope(LegacyRuntime& runtime) : SecurityContextScope(runtime, nullptr) {}
};

}  // namespace lumio
