/*
 * Carries a legacy load from the decision on its URL to its start or its refusal. A LegacyLoad
 * keeps the target object, the context and the requester's version while the check runs; its
 * completion then enters legacyLoadPermissionDone, which starts the load through the runtime or
 * reports the refusal to the target by script event. The target is let go last, so it stays held
 * through those calls.
 */
#include "player/legacy/LegacyLoad.h"

#include <utility>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/SecurityContextScope.h"

namespace lumio {

namespace {

// From this version a refused NetConnection call is reported to the connection.
constexpr int32_t kFirstVersionToReportProhibitedCalls = 7;

}  // namespace

LegacyLoad::LegacyLoad(LegacyRuntime& runtime, ScriptObject& target, SecurityContext* context, std::string url,
                       int32_t requestFlags, int32_t requesterVersion)
    : pelgc::GCRoot(&runtime.gc()),
      runtime_(&runtime),
      context_(context),
      url_(std::move(url)),
      requestFlags_(requestFlags),
      requesterVersion_(requesterVersion) {
    target_.assign(objectAtom(&target));
}

LegacyLoad::~LegacyLoad() {
    // The target is only released here while the runtime still exists, since a record may be
    // destroyed after it.
    if (LegacyRuntime::isLive(runtime_)) dropTarget();
}

ScriptObject* LegacyLoad::target() const { return target_.hasPayload() ? target_.objectValue() : nullptr; }

void LegacyLoad::dropTarget() { target_.release(); }

std::function<void(bool)> LegacyLoad::completion() {
    // The function holds a bare pointer to this record and doesn't extend its life.
    return [this](bool allowed) { legacyLoadPermissionDone(*this, allowed); };
}

void callOnDataWithUndefined(LegacyRuntime& runtime, ScriptObject& target) {
    const ScriptAtom undefined = ScriptAtom::undefined();
    callLegacyEvent(runtime, target, "onData", &undefined, 1);
}

void legacyLoadPermissionDone(LegacyLoad& load, bool allowed) {
    LegacyRuntime& runtime = load.runtime();
    ScriptObject* target = load.target();
    if (allowed) {
        // Entered before the load starts and left when this branch ends, so the load processing
        // runs in the requester's context, not in the one current when the answer came.
        const SecurityContextScope inside(runtime, load.context());
        runtime.startPermittedLoad(load, true, load.context());
    } else if (target != nullptr) {
        switch (target->kind()) {
            case ScriptObjectKind::kXML:
            case ScriptObjectKind::kLoadVars:
                callOnDataWithUndefined(runtime, *target);
                break;
            case ScriptObjectKind::kConnection:
                // A call from version 6 content is dropped without an event; version 7 is the
                // first to hear of it.
                if (load.requesterVersion() >= kFirstVersionToReportProhibitedCalls) {
                    runtime.netConnectionCallProhibited(*target);
                }
                break;
            default:
                break;
        }
    }
    // The record is used again here, so nothing called above may destroy it.
    load.dropTarget();
}

void LegacyRuntime::startPermittedLoad(LegacyLoad& load, bool allowed, SecurityContext* context) {
    // The request URL is copied: the load processing may replace the record's.
    const std::string url = load.url();
    processLoadRequest(load, url, allowed, context);
    // Actions the load processing left pending are dealt with before control returns to the
    // completion.
    if (actionsPendingAfterLoad()) handleScriptAbort(false);
}

void LegacyRuntime::netConnectionCallProhibited(ScriptObject& connection) {
    // The legacy status event: onStatus({level: "error", code: "NetConnection.Call.Prohibited"}).
    if (actionStack() == nullptr) return;
    // Built only when there is an action stack; without one the connection gets no event.
    ScriptObject* info = newPlainObject();
    (void)info->setStringVariable("level", "error");
    (void)info->setStringVariable("code", "NetConnection.Call.Prohibited");
    const ScriptAtom status = objectAtom(info);
    callLegacyEvent(*this, connection, "onStatus", &status, 1);
}

}  // namespace lumio
