// Broadcasts to legacy listener objects: a player event handed to the broadcaster a path names in the
// global object of every security context, and one broadcaster's "broadcastMessage" called.
#include <string>
#include <string_view>
#include <vector>

#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyGlobalObject.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"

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
    // The event name, then the arguments as the running context's listeners may see them.
    std::vector<ScriptAtom> sent;
    sent.reserve(static_cast<std::size_t>(count) + 1);
    sent.push_back(eventName);
    for (int32_t i = 0; i < count; ++i) sent.push_back(visibleArgument(*this, arguments[i]));
    RCScriptAtom result;
    (void)callWithArguments(*this, &broadcaster, internName("broadcastMessage"), nullptr, sent.data(),
                            static_cast<int32_t>(sent.size()), kMemberReportFoundObject, &result);
    const ScriptAtom answer = result;
    const bool answeredTrue = answer.kind() == ScriptAtom::Kind::kBoolean && answer.booleanValue();
    result.release();
    return answeredTrue;
}

bool LegacyRuntime::broadcastLegacyMessage(const char* objectPath, const char* eventName, const ScriptAtom* arguments,
                                           int32_t count, bool privilegedOnly, bool viewCheck, const void* view) {
    if (globalObjects_ == nullptr || objectPath == nullptr) return false;
    bool anyTrue = false;
    for (const LegacyGlobalObjects::Entry& entry : globalObjects_->all()) {
        const SecurityContextScope inside(*this, entry.context);
        ScriptObject* broadcaster = resolveGlobalPath(*this, *entry.global, objectPath);
        const void* entryView = entry.context != nullptr ? securityContextView(entry.context) : nullptr;
        const bool inView = !viewCheck || entryView == nullptr || entryView == view;
        if (broadcaster != nullptr && inView &&
            callBroadcastMessage(*broadcaster, internName(eventName), arguments, count, privilegedOnly)) {
            anyTrue = true;
        }
    }
    return anyTrue;
}

const void* LegacyRuntime::securityContextView(SecurityContext* context) {
    return displayListOf(securityContextRoot(context));
}

}  // namespace lumio
