/*
 * Turns the observer calls of one clip load into script broadcasts on the loader object. The calls
 * pack their figures into atoms and go through broadcast, which puts the clip first. The listener
 * record is the state they share: the initialized event and the errors release it, and whatever is
 * reported afterwards is dropped.
 */
#include "player/vm/LegacyClipLoadEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

LegacyClipLoadEvents::LegacyClipLoadEvents(LegacyRuntime& runtime, std::unique_ptr<LoadListenerRecord> listener)
    : runtime_(runtime), listener_(std::move(listener)) {}

LegacyClipLoadEvents::~LegacyClipLoadEvents() = default;

void LegacyClipLoadEvents::broadcast(const char* event, SObject* clip, const ScriptAtom* extra, int32_t extraCount) {
    ScriptObject* loader = listener_ != nullptr ? listener_->loader() : nullptr;
    // Once the listener was released the loader reads as null, so a late call ends here.
    if (loader == nullptr || !LegacyRuntime::isLive(&runtime_)) return;
    // Slot 0 is the clip's and is there even without one: two extras make three arguments.
    std::vector<ScriptAtom> arguments(1 + static_cast<std::size_t>(extraCount));
    auto* timeline = clip != nullptr ? dynamic_cast<ScriptThread*>(clip->timeline()) : nullptr;
    // Only the root object of a script timeline is passed as a clip; otherwise slot 0 stays as
    // constructed.
    if (timeline != nullptr && timeline->rootObject() == clip) arguments[0].makeMovieClip(runtime_, timeline);
    std::copy(extra, extra + extraCount, arguments.begin() + 1);
    (void)runtime_.broadcastMessage(*loader, event, arguments.data(), static_cast<int32_t>(arguments.size()), false);
}

void LegacyClipLoadEvents::clipLoadStarted(SObject* clip) { broadcast("onLoadStart", clip, nullptr, 0); }

void LegacyClipLoadEvents::clipLoadProgress(SObject* clip, int64_t loaded, int64_t total) {
    ScriptAtom figures[2];
    figures[0].makeNumber(runtime_, static_cast<double>(loaded));
    // An unknown total of -1 is sent as 0.
    figures[1].makeNumber(runtime_, static_cast<double>(std::max<int64_t>(total, 0)));
    broadcast("onLoadProgress", clip, figures, 2);
}

void LegacyClipLoadEvents::clipLoadCompleted(SObject* clip, int32_t status) {
    ScriptAtom httpStatus;
    httpStatus.makeNumber(runtime_, status);
    broadcast("onLoadComplete", clip, &httpStatus, 1);
}

void LegacyClipLoadEvents::clipLoadInitialized(SObject* clip) {
    broadcast("onLoadInit", clip, nullptr, 0);
    // Released only after the broadcast, which still reads the loader from it.
    listener_.reset();
}

void LegacyClipLoadEvents::clipLoadFailed(SObject* clip, bool started, int32_t status) {
    broadcastError(clip, started ? "LoadNeverCompleted" : "URLNotFound", status);
}

void LegacyClipLoadEvents::clipLoadRefused(SObject* clip) { broadcastError(clip, "IllegalRequest", 0); }

void LegacyClipLoadEvents::broadcastError(SObject* clip, const char* error, int32_t status) {
    ScriptAtom details[2];
    details[0].makeString(runtime_, error, runtime_.contentVersion());
    details[1].makeNumber(runtime_, status);
    broadcast("onLoadError", clip, details, 2);
    listener_.reset();
}

}  // namespace lumio
