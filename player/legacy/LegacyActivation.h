#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class ActionList;
class NodeTimeline;
class ScriptObject;
class ScriptScopeNode;

// The running context of one call of a script-defined legacy function: what the call prepared for the
// runner of the function's body, which it queued on the context's own action list. Contexts form a
// stack through previous; the runtime's current one is the innermost call.
class LegacyActivation : public pelgc::GCObject {
public:
    // How the body was entered.
    static constexpr uint8_t kCalled = 1;
    static constexpr uint8_t kConstructed = 2;

    ~LegacyActivation() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    pelgc::GCMember<LegacyActivation> previous;
    // The queued body.
    pelgc::GCMember<ActionList> actions;
    // The function's variables (null when the function asks for none), the function called, the
    // scope chain names resolve along (innermost first) and the clip the code targets.
    pelgc::GCMember<ScriptObject> activationObject;
    pelgc::GCMember<ScriptObject> callee;
    pelgc::GCMember<ScriptScopeNode> scopeChain;
    pelgc::GCMember<NodeTimeline> target;
    RCScriptAtom thisValue;
    // The arguments on the local-variable stack and the registers on the register stack (register r
    // at registerBase + r).
    uint32_t localBase = 0;
    uint32_t localCount = 0;
    uint32_t registerBase = 0;
    uint32_t registerCount = 0;
    uint8_t callKind = 0;
    bool needsActivationObject = false;
    // The LMV version the body runs by.
    int32_t version = 0;
};

}  // namespace lumio
