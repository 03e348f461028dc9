#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gc/GCRoot.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SecurityContext;

// One load a legacy object asked for (XML.load, LoadVars.load, a NetConnection call) while the
// sandbox check of its URL decides. The record lives in fixed memory and is a root of the collector:
// it keeps the object the load reports to until the decision has been handled.
class LegacyLoad final : public pelgc::GCRoot {
public:
    LegacyLoad(LegacyRuntime& runtime, ScriptObject& target, SecurityContext* context, std::string url,
               int32_t requestFlags, int32_t requesterVersion);
    ~LegacyLoad() override;
    LegacyLoad(const LegacyLoad&) = delete;
    LegacyLoad& operator=(const LegacyLoad&) = delete;

    [[nodiscard]] LegacyRuntime& runtime() const { return *runtime_; }
    // The object the load reports to; null once the decision was handled.
    [[nodiscard]] ScriptObject* target() const;
    [[nodiscard]] SecurityContext* context() const { return context_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] int32_t requestFlags() const { return requestFlags_; }
    [[nodiscard]] int32_t requesterVersion() const { return requesterVersion_; }
    // The request lets go of its target.
    void dropTarget();

    // The sandbox check's completion for this load (legacyLoadPermissionDone); the record must outlive
    // the check.
    [[nodiscard]] std::function<void(bool allowed)> completion();

private:
    LegacyRuntime* runtime_;
    RCScriptAtom target_;
    SecurityContext* context_;
    std::string url_;
    int32_t requestFlags_;
    int32_t requesterVersion_;
};

// The sandbox check of a load decided. Allowed: the load starts inside the request's context. Refused:
// an XML or LoadVars target hears "onData" with undefined; a NetConnection of LMV 7 or later content
// is told the call was prohibited; anything else hears nothing. The target is let go either way.
void legacyLoadPermissionDone(LegacyLoad& load, bool allowed);

// Calls the target's "onData" with undefined, as after a failed or refused load; a queued script body
// is handled as an abort.
void callOnDataWithUndefined(LegacyRuntime& runtime, ScriptObject& target);

}  // namespace lumio
