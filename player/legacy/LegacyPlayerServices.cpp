// What the player does for legacy scripts and their natives: the queued action blocks after a legacy
// call, the debugger's hold on them, load targets as level names, trace lines and the profiler's class
// names.
#include <cstring>
#include <optional>
#include <string>

#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/DoActionsManager.h"
#include "player/core/PlayerTelemetry.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/ScriptVariable.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The request flag that makes a load one into a clip; a load into a level clears it.
constexpr int32_t kLoadIntoClipFlag = LegacyPendingRequest::kNoWindow;
// From this version a clip's lock-root setting counts for its load targets.
constexpr int32_t kLockRootVersion = 8;

// "_level" or "_lumio" and a level number that is not negative, as target paths name levels.
bool isLevelName(const LegacyRuntime& runtime, const char* text) {
    if (text == nullptr) return false;
    const std::optional<int32_t> level = levelNumber(text, false, runtime);
    return level.has_value() && *level >= 0;
}

// The movie version of the timeline of the node's parent; 0 without one.
int32_t parentMovieVersion(const SObject* node) {
    const SObject* parent = node != nullptr ? node->parent() : nullptr;
    const auto* timeline = parent != nullptr ? dynamic_cast<const ScriptThread*>(parent->timeline()) : nullptr;
    return timeline != nullptr ? timeline->movie().lmvVersion() : 0;
}

// The level of the movie a clip belongs to: its movie's root timeline's.
int32_t levelOfClip(const ScriptThread& clip) {
    for (const SObject* node = clip.rootObject(); node != nullptr; node = node->parent()) {
        const auto* timeline = dynamic_cast<const ScriptThread*>(node->timeline());
        if (timeline != nullptr && timeline->isMovieTimeline() && timeline->rootObject() == node)
            return timeline->level();
    }
    return 0;
}

// The form of a clip's slash path by its movies' versions.
bool hasVersion8TargetForm(const ScriptThread& clip) {
    return clip.rootObject() != nullptr && LegacyRuntime::usesVersion8TargetForm(*clip.rootObject());
}

}  // namespace

void LegacyRuntime::handleScriptAbort(bool flag) {
    DoActionsManager* manager = player_.modalDialog();
    const PlayerVm* vm = player_.vm();
    const bool debuggerConnected = vm != nullptr && vm->isDebuggerActive();
    // Nobody can run the queued blocks now: they are dropped.
    const bool discard = (!debuggerConnected && !debuggerHold_) ||
                         (debuggerConnected && debuggerHold_ && vm != nullptr) || manager == nullptr ||
                         !manager->actsThreaded() || buildingGlobalObject_ || manager->isOnManagerThread() ||
                         debuggerEvaluating();
    if (discard) {
        discardPendingActions();
        dropQueuedActivations();
        return;
    }
    if (!actionManagerActive_) manager->post(DoActionsManager::Code::runStep, flag ? 1 : 0, 0);
}

void LegacyRuntime::discardPendingActions() {
    TimelineRegistry* registry = actionRegistry();
    if (registry == nullptr) return;
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) registry->actionList(list).clear();
}

void LegacyRuntime::releaseDebuggerHold(bool resume) {
    debuggerHold_ = false;
    DoActionsManager* manager = player_.modalDialog();
    if (actionManagerActive_ && manager != nullptr && manager->actsThreaded())
        manager->post(DoActionsManager::Code::runStep, resume ? 0 : 1, 0);
}

char* LegacyRuntime::normalizeLoadTarget(char* target, ScriptThread* clip, int32_t* requestFlags) {
    if (requestFlags == nullptr) return target;
    // Whether the clip is its own root for these targets: its lock-root setting, from version 8.
    bool lockRoot = false;
    if (clip != nullptr) {
        const SObject* node = clip->rootObject();
        if (clip->movie().lmvVersion() >= kLockRootVersion || parentMovieVersion(node) >= kLockRootVersion) {
            lockRoot = node != nullptr && node->has(SObjectFlag::RootBoundary);
        }
    }
    // A target path names the clip the load goes to, relative to the given one.
    SObject* const from = clip != nullptr ? clip->rootObject() : nullptr;
    if (target != nullptr && *target != '\0') {
        clip = clip != nullptr ? findClip(*this, *clip, target, false, nullptr)
                               : findClipFromNode(*this, nullptr, target, nullptr);
    }
    if (isLevelName(*this, target)) {
        *requestFlags &= ~kLoadIntoClipFlag;
        return target;
    }
    if (target != nullptr && std::strcmp(target, "/") == 0 && !lockRoot) {
        *requestFlags &= ~kLoadIntoClipFlag;
        pelgc::systemFree(target);
        if (clip == nullptr || levelOfClip(*clip) <= 0) return stringDuplicate("_level0");
        return slashTargetPathOf(*clip, hasVersion8TargetForm(*clip));
    }
    if (clip == nullptr) {
        // The node a failed load left is loaded into again by its place.
        SObject* const failedMovieNode =
            target != nullptr && *target != '\0' ? findFailedMovieNode(*this, from, target, nullptr) : nullptr;
        pelgc::systemFree(target);
        return failedMovieNode != nullptr
                   ? slashPathOfNode(*this, *failedMovieNode, usesVersion8TargetForm(*failedMovieNode))
                   : nullptr;
    }
    char* path = slashTargetPathOf(*clip, hasVersion8TargetForm(*clip));
    if (path == nullptr || *path == '\0') {
        pelgc::systemFree(path);
        return target;
    }
    pelgc::systemFree(target);
    if (std::strcmp(path, "/") == 0) {
        pelgc::systemFree(path);
        *requestFlags &= ~kLoadIntoClipFlag;
        return stringDuplicate("_level0");
    }
    if (isLevelName(*this, path)) *requestFlags &= ~kLoadIntoClipFlag;
    return path;
}

void LegacyRuntime::trace(const char* text) {
    const ProcessSettings& settings = player_.globals().settings();
    PlayerVm* vm = player_.vm();
    if ((settings.errorReportingEnabled || settings.traceOutputFileEnabled != 0) && vm != nullptr) {
        vm->writeTraceLine(text);
    }
    if (PlayerTelemetry* telemetry = player_.telemetry(); telemetry != nullptr && telemetry->isActive()) {
        telemetry->writeMetric(".trace", std::string_view(text));
    }
    if (vm != nullptr) vm->traceToDebugger(text);
}

ScriptAtom LegacyRuntime::className(ScriptObject& object) {
    const auto kind = static_cast<uint8_t>(object.kind());
    ScriptAtom name;
    name.makeString(*this, scriptObjectKindName(kind, kind == 0 && object.isFunction()), contentVersion());
    return name;
}

ScriptAtom ScriptObject::getClassName() {
    if (className_.isUndefined()) setClassName(runtime().className(*this));
    return className_;
}

void LegacyRuntime::applyInitObject(ScriptThread& timeline) {
    if (ScriptObject* init = takeInitObject(timeline)) applyInitProperties(*init, timeline);
}

void LegacyRuntime::applyInitProperties(ScriptObject& init, ScriptThread& timeline) {
    ScriptObject* clip = legacyObjectOf(timeline);
    if (clip == nullptr) return;
    ScriptObjectIterator slots(&init, false);
    while (ScriptVariable* slot = slots.next()) {
        if ((slot->getFlags() & kDontEnum) != 0) continue;
        const ScriptAtom name = slot->getNameAtom();
        const int32_t property = builtinPropertyIndex(name);
        if (property >= 0) {
            setClipProperty(*clip, property, slot->value.unwrapped());
        } else {
            (void)clip->setVariable(name, slot->value.unwrapped(), 0);
        }
    }
}

ScriptObject* LegacyRuntime::takeInitObject(ScriptThread&) { return nullptr; }

int32_t compatibilityIndex(int32_t lmvVersion) {
    // Versions 10 to 43 have an index each, from 1; older ones share 0 and newer ones 35.
    constexpr int32_t kFirstVersion = 10;
    constexpr int32_t kLastVersion = 43;
    constexpr int32_t kNewerIndex = kLastVersion - kFirstVersion + 2;
    if (lmvVersion < kFirstVersion) return 0;
    if (lmvVersion > kLastVersion) return kNewerIndex;
    return lmvVersion - kFirstVersion + 1;
}

}  // namespace lumio
