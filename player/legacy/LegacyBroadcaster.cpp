// Broadcasts to legacy listener objects: a player event handed to the broadcaster a path names in the
// global object of every security context, and one broadcaster's "broadcastMessage" called.
#include <string>
#include <string_view>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyGlobalObject.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

// The object a path ("Stage", "a.b.c") names from the global object; null when a segment holds none.
ScriptObject* resolveGlobalPath(LegacyRuntime& runtime, ScriptObject& global, std::string_view path) {
    ScriptObject* at = &global;
    while (at != nullptr) {
        const std::size_t dot = path.find('.');
        const std::string segment(path.substr(0, dot));
        const ScriptAtom value = runtime.readMember(*at, runtime.internName(segment.c_str())).unwrapped();
        at = value.kind() == ScriptAtom::Kind::kObject && value.hasPayload() ? value.objectValue() : nullptr;
        if (dot == std::string_view::npos) return at;
        path.remove_prefix(dot + 1);
    }
    return nullptr;
}

// An argument as a listener of the running context may see it: an object it may not touch, or a clip
// that is gone, arrives as null.
ScriptAtom visibleArgument(LegacyRuntime& runtime, ScriptAtom argument) {
    const ScriptAtom plain = argument.unwrapped();
    if (plain.kind() == ScriptAtom::Kind::kMovieClip && plain.toScriptThread() == nullptr) return ScriptAtom::null();
    if (plain.kind() == ScriptAtom::Kind::kObject && plain.hasPayload() &&
        !canAccessScriptObject(runtime, *plain.objectValue(), false)) {
        return ScriptAtom::null();
    }
    return argument;
}

}  // namespace

bool LegacyRuntime::callBroadcastMessage(ScriptObject& broadcaster, ScriptAtom eventName, const ScriptAtom* arguments,
                                         int32_t count, bool privilegedOnly) {
    if (privilegedOnly && !broadcastAllowed(broadcaster.getSecurityContext())) return false;
    LumioScriptStack* stack = actionStack();
    if (stack == nullptr) return false;
    const uint32_t base = stack->top();
    for (int32_t i = count - 1; i >= 0; --i) stack->push(visibleArgument(*this, arguments[i]));
    stack->push(eventName);
    const LegacyCallOutcome outcome =
        callLegacyFunction(*this, &broadcaster, nullptr, internName("broadcastMessage"), count + 1, false, nullptr,
                           kMemberReportFoundObject, LegacyCallKind::kPlain);
    if (outcome == LegacyCallOutcome::kQueued) handleScriptAbort(true);
    const ScriptAtom result = stack->top() > base ? stack->at(base) : ScriptAtom::undefined();
    const bool answeredTrue = outcome != LegacyCallOutcome::kAborted && result.kind() == ScriptAtom::Kind::kBoolean &&
                              result.booleanValue();
    stack->truncate(base);
    return answeredTrue;
}

bool LegacyRuntime::broadcastLegacyMessage(const char* objectPath, const char* eventName, const ScriptAtom* arguments,
                                           int32_t count, bool privilegedOnly, bool viewCheck, const void* view) {
    if (globalObjects_ == nullptr || objectPath == nullptr) return false;
    bool anyTrue = false;
    SecurityContext* saved = currentSecurityContext();
    for (const LegacyGlobalObjects::Entry& entry : globalObjects_->all()) {
        setCurrentSecurityContext(entry.context);
        ScriptObject* broadcaster = resolveGlobalPath(*this, *entry.global, objectPath);
        const bool inView = !viewCheck || entry.context == nullptr || securityContextView(entry.context) == view;
        if (broadcaster != nullptr && inView &&
            callBroadcastMessage(*broadcaster, internName(eventName), arguments, count, privilegedOnly)) {
            anyTrue = true;
        }
    }
    setCurrentSecurityContext(saved);
    return anyTrue;
}

}  // namespace lumio
