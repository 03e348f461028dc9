#pragma once

#include "net/security/SecurityContext.h"
#include "player/legacy/LegacyRuntime.h"

namespace lumio {

// Runs native code on behalf of some content: makes its security context the runtime's current one
// (and, as a rule, the effective one) for a scope and restores both at its end, however the scope is
// left. Nothing changes without a context, for the context that already runs, or for loaded media data
// while some context runs. A derived copy entered from code of its own realm keeps the running context
// effective; from running content of version 7 and later such an entry changes nothing.
class SecurityContextScope {
public:
    SecurityContextScope(LegacyRuntime& runtime, SecurityContext* context) : runtime_(runtime) {
        SecurityContext* current = runtime.currentSecurityContext();
        if (context == nullptr || context == current || (context->loadedMedia && current != nullptr)) return;
        SecurityContext* effective = context;
        if (context->derived && current != nullptr &&
            context->getRealm(SecurityContext::Realm::kActive) == current->getRealm(SecurityContext::Realm::kActive)) {
            if (current->version() > 6) return;
            effective = current;
        }
        enter(context, effective);
    }
    // Makes the two given contexts (either may be null) the current and the effective one, whatever
    // runs.
    SecurityContextScope(LegacyRuntime& runtime, SecurityContext* context, SecurityContext* effective)
        : runtime_(runtime) {
        enter(context, effective);
    }
    ~SecurityContextScope() {
        if (!active_) return;
        runtime_.setCurrentSecurityContext(savedCurrent_);
        runtime_.setEffectiveSecurityContext(savedEffective_);
    }
    SecurityContextScope(const SecurityContextScope&) = delete;
    SecurityContextScope& operator=(const SecurityContextScope&) = delete;

private:
    void enter(SecurityContext* context, SecurityContext* effective) {
        savedCurrent_ = runtime_.currentSecurityContext();
        savedEffective_ = runtime_.effectiveSecurityContext();
        runtime_.setCurrentSecurityContext(context);
        runtime_.setEffectiveSecurityContext(effective);
        active_ = true;
    }

    LegacyRuntime& runtime_;
    SecurityContext* savedCurrent_ = nullptr;
    SecurityContext* savedEffective_ = nullptr;
    bool active_ = false;
};

// Runs a scope with no current and no effective security context.
class SecurityContextClearScope : public SecurityContextScope {
public:
    explicit SecurityContextClearScope(LegacyRuntime& runtime) : SecurityContextScope(runtime, nullptr, nullptr) {}
};

}  // namespace lumio
