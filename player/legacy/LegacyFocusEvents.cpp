#include "player/legacy/LegacyFocusEvents.h"

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/LegacyPointerFlags.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

bool isAlive(const SObject* node) { return node != nullptr && !node->finalized(); }

// The timeline of a node whose movie takes the legacy focus events: a movie without version 3 script.
ScriptThread* legacyEventTimeline(const SObject* node) {
    if (!isAlive(node)) return nullptr;
    ScriptThread* timeline = timelineRootedAt(*node);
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

// Calls the clip's handler with one argument as an event call, inside the clip's security context;
// the result is dropped.
void callClipHandler(LegacyRuntime& runtime, ScriptThread& timeline, const char* handler, ScriptAtom argument) {
    ScriptObject* clip = runtime.legacyObjectOf(timeline);
    LumioScriptStack* stack = runtime.actionStack();
    if (clip == nullptr || stack == nullptr) return;
    SecurityContextScope inside(runtime, clip->getSecurityContext());
    const uint32_t base = stack->top();
    stack->push(argument);
    (void)runtime.callFunctionAndFlush(clip, &timeline, runtime.internName(handler), 1, false, nullptr, 0,
                                       LegacyCallKind::kEvent);
    stack->truncate(base);
}

// Broadcasts "onSetFocus" through the global "Selection" of each context whose display list is the
// given one (all contexts for none); contexts without a display list always take part.
void broadcastToSelections(LegacyRuntime& runtime, const SObject* displayList, const ScriptAtom* arguments) {
    (void)runtime.broadcastLegacyMessage("Selection", "onSetFocus", arguments, 2, false, displayList != nullptr,
                                         displayList);
}

}  // namespace

SObject* announceLegacyFocusChange(LegacyRuntime& runtime, SObject* newFocus) {
    SObject* oldFocus = runtime.announcedFocus();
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
    // The old clip's handler may have removed the new focus, or moved the stage's focus on (its own
    // move then announced itself).
    FrameStages* stages = runtime.player().stages();
    if (newFocus != nullptr && (!isAlive(newFocus) || (stages != nullptr && stages->scriptFocus() != newFocus))) {
        newFocus = nullptr;
        newTimeline = nullptr;
        newValue.setNull();
    }
    // The new object is the one announced, unless a move made by the handler announced another.
    if (runtime.announcedFocus() == oldFocus) runtime.setAnnouncedFocus(newFocus);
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
    ScriptThread* timeline = timelineRootedAt(node);
    ScriptObject* clip = timeline != nullptr ? legacyObjectOf(*timeline) : nullptr;
    if (clip == nullptr) return false;
    return legacyBooleanMember(*this, *clip, legacyPointerFlagName(LegacyBoolean::TabEnabled)).value_or(false);
}

}  // namespace lumio
