#pragma once

#include <cstdint>
#include <memory>

#include "api/display/ClipLoadWatch.h"

namespace lumio {

class LegacyRuntime;
class LoadListenerRecord;
class ScriptAtom;

// A movie-clip loader's events for one of its loads into a clip or level, broadcast to the loader's
// listeners with the loaded clip first (undefined while there is none): "onLoadStart"; "onLoadProgress" with the bytes loaded and total (an
// unknown total reads as 0); "onLoadComplete" with the HTTP status; "onLoadInit" once the movie played
// its first frame; or "onLoadError" with "LoadNeverCompleted" (after the start) or "URLNotFound" and the
// HTTP status. The listener record keeps the loader alive until the load ends.
class LegacyClipLoadEvents final : public ClipLoadObserver {
public:
    LegacyClipLoadEvents(LegacyRuntime& runtime, std::unique_ptr<LoadListenerRecord> listener);
    ~LegacyClipLoadEvents() override;
    LegacyClipLoadEvents(const LegacyClipLoadEvents&) = delete;
    LegacyClipLoadEvents& operator=(const LegacyClipLoadEvents&) = delete;

    void clipLoadStarted(SObject* clip) override;
    void clipLoadProgress(SObject* clip, int64_t loaded, int64_t total) override;
    void clipLoadCompleted(SObject* clip, int32_t status) override;
    void clipLoadInitialized(SObject* clip) override;
    void clipLoadFailed(SObject* clip, bool started, int32_t status) override;
    // The load was refused before it started: "onLoadError" with the clip the request names (or
    // undefined), "IllegalRequest" and 0.
    void clipLoadRefused(SObject* clip) override;

private:
    // Broadcasts the event with the clip and then the extra arguments.
    void broadcast(const char* event, SObject* clip, const ScriptAtom* extra, int32_t extraCount);
    // "onLoadError" with the error text and the status, after which the listener goes.
    void broadcastError(SObject* clip, const char* error, int32_t status);

    LegacyRuntime& runtime_;
    std::unique_ptr<LoadListenerRecord> listener_;
};

}  // namespace lumio
