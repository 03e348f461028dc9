// Clip events of legacy movies: a clip's own clip actions and its script handler for an event, and
// the pointer and key events sent to every clip.
#include "player/legacy/LegacyClipEvents.h"

#include "display/list/ActionList.h"
#include "display/list/FrameTimelineList.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/ClipActions.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The events that reach a clip only when its content may hear privileged input.
constexpr uint32_t kInputEvents = clipEventMask(ClipEvent::MouseMove) | clipEventMask(ClipEvent::MouseDown) |
                                  clipEventMask(ClipEvent::MouseUp) | clipEventMask(ClipEvent::KeyDown) |
                                  clipEventMask(ClipEvent::KeyUp);

// The legacy object a clip's node already has; null when none was made.
ScriptObject* existingClipObject(ScriptThread& clip) {
    SObject* node = clipNode(clip);
    return node != nullptr ? dynamic_cast<ScriptObject*>(node->scriptObject()) : nullptr;
}

}  // namespace

void LegacyRuntime::legacyClipPlaced(ScriptThread& clip) { bindPlacedObjectClass(clip); }

bool LegacyRuntime::legacyClipEvent(ScriptThread& clip, uint32_t event) {
    (void)handleClipEvent(clip, event, 0);
    return true;
}

void LegacyRuntime::runConstructEvent(ScriptThread& clip) {
    (void)clip.runClipActions(clipEventMask(ClipEvent::Construct), 0, false, nullptr);
}

bool LegacyRuntime::handleClipEvent(ScriptThread& clip, uint32_t event, uint8_t keyCode) {
    bool answered = clip.runClipActions(event, keyCode, false, nullptr);
    const int32_t index = clipEventBitIndex(event);
    ScriptObject* object = existingClipObject(clip);
    TimelineRegistry* registry = actionRegistry();
    if (index < 0 || object == nullptr || registry == nullptr ||
        clip.movie().lmvVersion() < ActionList::kFirstVersionWithEventHandlers ||
        (object->computeEventMask() & event) == 0) {
        return answered;
    }
    QueuedAction action;
    action.timeline = &clip;
    action.eventIndex = index;
    // The movie stands for the security context the handler runs under.
    action.context = &clip.movie();
    registry->actionList(TimelineRegistry::kFrameActions).queueActions(action);
    return true;
}

bool LegacyRuntime::broadcastClipEvent(uint32_t event, bool runNow) {
    TimelineRegistry* registry = actionRegistry();
    if (registry == nullptr) return false;
    bool answered = false;
    FrameTimelineList::Iterator timelines(registry->newThreads);
    while (NodeTimeline* each = timelines.next()) {
        auto* clip = dynamic_cast<ScriptThread*>(each);
        if (clip == nullptr || clip->isTornDown() || clip->isScriptMovie()) continue;
        if ((event & kInputEvents) != 0) {
            const ScriptObject* object = existingClipObject(*clip);
            if (!broadcastAllowed(object != nullptr ? object->getSecurityContext() : nullptr)) continue;
        }
        answered = handleClipEvent(*clip, event, 0) || answered;
    }
    // Nothing runs legacy action bytes: the queued blocks are handed to the abort handling now.
    if (runNow && answered) handleScriptAbort(true);
    return answered;
}

bool broadcastPlayerClipEvent(CorePlayer& player, uint32_t event) {
    auto* legacy = dynamic_cast<LegacyPlayerState*>(player.legacyRuntime());
    return legacy != nullptr && legacy->runtime().broadcastClipEvent(event, true);
}

}  // namespace lumio
