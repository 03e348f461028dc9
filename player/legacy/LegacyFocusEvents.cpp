#include "player/legacy/LegacyFocusEvents.h"

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// Clears the current and effective security contexts for the scope's life.
class SecurityContextClearScope {
public:
    explicit SecurityContextClearScope(LegacyRuntime& runtime)
        : runtime_(runtime),
          current_(runtime.currentSecurityContext()),
          effective_(runtime.effectiveSecurityContext()) {
        runtime.setCurrentSecurityContext(nullptr);
        runtime.setEffectiveSecurityContext(nullptr);
    }
    ~SecurityContextClearScope() {
        runtime_.setCurrentSecurityContext(current_);
        runtime_.setEffectiveSecurityContext(effective_);
    }
    SecurityContextClearScope(const SecurityContextClearScope&) = delete;
    SecurityContextClearScope& operator=(const SecurityContextClearScope&) = delete;

private:
    LegacyRuntime& runtime_;
    SecurityContext* current_;
    SecurityContext* effective_;
};

// The object of an object or clip value; null for any other value.
ScriptObject* objectOf(LegacyRuntime& runtime, ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    if (held.kind() != ScriptAtom::Kind::kObject && held.kind() != ScriptAtom::Kind::kMovieClip) return nullptr;
    return toScriptObject(runtime, held);
}

bool isAlive(const SObject* node) { return node != nullptr && !node->finalized(); }

// The timeline of a node whose movie takes the legacy focus events: a movie without version 3 script.
ScriptThread* legacyEventTimeline(const SObject* node) {
    if (!isAlive(node)) return nullptr;
    ScriptThread* timeline = focusClipTimeline(*node);
    if (timeline == nullptr || timeline->movie().isScriptVersion3()) return nullptr;
    return timeline;
}

// The clip value of a node taking the events, else null.
void setClipValue(LegacyRuntime& runtime, RCScriptAtom& value, ScriptThread* timeline) {
    if (timeline == nullptr) {
        value.setNull();
        return;
    }
    ScriptAtom clip;
    clip.makeMovieClip(runtime, timeline);
    value.assign(clip);
}

// Calls the clip's handler with one argument inside the clip's security context; the result is dropped.
void callClipHandler(LegacyRuntime& runtime, ScriptThread& timeline, const char* handler, ScriptAtom argument) {
    ScriptObject* clip = runtime.legacyObjectOf(timeline);
    if (clip == nullptr) return;
    RCScriptAtom function;
    function.assign(runtime.readMember(*clip, runtime.internName(handler)));
    ScriptObject* method = objectOf(runtime, function);
    if (method == nullptr) return;
    SecurityContextScope inside(runtime, clip->getSecurityContext());
    RCScriptAtom result;
    (void)runtime.callMethod(*clip, *method, &argument, 1, &result);
}

// Broadcasts "onSetFocus" through the global "Selection" of each context whose display list is the
// given one (all contexts for none); contexts without a display list always take part.
void broadcastToSelections(LegacyRuntime& runtime, const SObject* displayList, const ScriptAtom* arguments) {
    (void)runtime.broadcastLegacyMessage("Selection", "onSetFocus", arguments, 2, false, displayList != nullptr,
                                         displayList);
}

}  // namespace

ScriptThread* focusClipTimeline(const SObject& node) {
    ScriptThread* timeline = nodeTimeline(node);
    return timeline != nullptr && timeline->rootObject() == &node ? timeline : nullptr;
}

SObject* announceLegacyFocusChange(LegacyRuntime& runtime, SObject* oldFocus, SObject* newFocus) {
    if (oldFocus == newFocus) return newFocus;
    SecurityContextClearScope noContext(runtime);

    const SObject* focusList = displayListOf(runtime.displayListRoot());
    ScriptThread* oldTimeline = legacyEventTimeline(oldFocus);
    ScriptThread* newTimeline = legacyEventTimeline(newFocus);
    if (newTimeline != nullptr && focusList != nullptr && displayListOf(newFocus) != focusList) newTimeline = nullptr;
    RCScriptAtom oldValue;
    RCScriptAtom newValue;
    setClipValue(runtime, oldValue, oldTimeline);
    setClipValue(runtime, newValue, newTimeline);

    if (oldTimeline != nullptr) callClipHandler(runtime, *oldTimeline, "onKillFocus", newValue);
    // The old clip's handler may have removed the new focus.
    if (newFocus != nullptr && !isAlive(newFocus)) {
        newFocus = nullptr;
        newTimeline = nullptr;
        newValue.setNull();
    }
    if (newTimeline != nullptr) callClipHandler(runtime, *newTimeline, "onSetFocus", oldValue);

    const ScriptAtom arguments[2] = {oldValue, newValue};
    const SObject* oldList = isAlive(oldFocus) ? displayListOf(oldFocus) : nullptr;
    const SObject* newList = isAlive(newFocus) ? displayListOf(newFocus) : nullptr;
    broadcastToSelections(runtime, oldList, arguments);
    if (oldList != nullptr && newList != nullptr && oldList != newList)
        broadcastToSelections(runtime, newList, arguments);
    return newFocus;
}

// ---- The runtime's focus questions -------------------------------------------------------------------

SObject* LegacyRuntime::focusedNode() const {
    FrameStages* stages = player().stages();
    SObject* node = stages != nullptr ? stages->scriptFocus() : nullptr;
    return isAlive(node) ? node : nullptr;
}

bool LegacyRuntime::moveFocus(SObject* node) {
    FrameStages* stages = player().stages();
    if (stages == nullptr) return false;
    stages->setScriptFocus(node);
    return true;
}

bool LegacyRuntime::textFieldSelection(SObject&, int32_t*, int32_t*) { return false; }

void LegacyRuntime::setTextFieldSelection(SObject&, int32_t, int32_t) {}

char* LegacyRuntime::textFieldVariablePath(SObject&) { return nullptr; }

SObject* LegacyRuntime::textFieldBoundTo(const char*) { return nullptr; }

bool LegacyRuntime::passesFocusTest(SObject& node) {
    ScriptThread* timeline = focusClipTimeline(node);
    ScriptObject* clip = timeline != nullptr ? legacyObjectOf(*timeline) : nullptr;
    if (clip == nullptr) return false;
    RCScriptAtom enabled;
    enabled.assign(readMember(*clip, internName("tabEnabled")));
    return enabled.toBoolean(*this);
}

}  // namespace lumio
