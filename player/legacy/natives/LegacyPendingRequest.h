#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "player/core/URLRequest.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;

// What a movie-clip loader attaches to each of its loads: the loader that hears the load's events and
// the target the movie goes to, a slash-syntax clip path or a level number (-1 when the target is no
// level). A root of the collector, so that the loader stays alive while the load is pending.
class LoadListenerRecord final : public pelgc::GCRoot {
public:
    explicit LoadListenerRecord(LegacyRuntime& runtime);
    ~LoadListenerRecord() override;
    LoadListenerRecord(const LoadListenerRecord&) = delete;
    LoadListenerRecord& operator=(const LoadListenerRecord&) = delete;

    void setLoader(ScriptObject* loader);
    // The loader whose listeners hear the load; null once let go.
    [[nodiscard]] ScriptObject* loader() const;

    std::string targetPath;
    int32_t level = -1;

private:
    LegacyRuntime* runtime_;
    RCScriptAtom loader_;
};

// A request of the legacy data and movie loaders on its way to the player: the player's request record
// (URL, window or target path, body, header text, flags, security context), the object the answer is
// loaded into and, for a movie-clip loader, its listener record. A root of the collector, so that the
// target stays alive while the request waits for its sandbox check or its turn.
class LegacyPendingRequest final : public pelgc::GCRoot {
public:
    // The request flags beside the method bits (URLRequest::kMethodGet, kMethodPost): no browser window
    // takes the answer (it is data, or a movie for a clip or level), and the answer is loaded into the
    // target object.
    static constexpr int32_t kNoWindow = 0x40;
    static constexpr int32_t kLoadIntoTarget = 0x80;
    // The body uploads a file, which the URL rules allow only from a user action.
    static constexpr int32_t kMultipartUpload = 0x100;
    static constexpr int32_t kMethodMask = 0x3;
    // URLs this long or longer are refused when the request is queued.
    static constexpr std::size_t kMaxUrlLength = 8192;

    explicit LegacyPendingRequest(LegacyRuntime& runtime);
    ~LegacyPendingRequest() override;
    LegacyPendingRequest(const LegacyPendingRequest&) = delete;
    LegacyPendingRequest& operator=(const LegacyPendingRequest&) = delete;

    void setTarget(ScriptObject* target);
    // The object the answer is loaded into; null when none.
    [[nodiscard]] ScriptObject* target() const;

    URLRequest request;
    std::unique_ptr<LoadListenerRecord> listener;

private:
    LegacyRuntime* runtime_;
    RCScriptAtom target_;
};

// Whether a URL is a script call ("asfunction:" after any leading white space, ASCII case ignored), which
// the legacy loaders never load or send.
[[nodiscard]] bool isScriptFunctionURL(const std::string& url);

// Puts the request's URL through the sandbox check of the running context (with the names of the
// headers it sends): allowed, the request is queued; refused, refused runs with the request, which still
// holds its target, and the request goes. Nothing happens once the runtime is gone.
void queueAfterSandboxCheck(LegacyRuntime& runtime, std::unique_ptr<LegacyPendingRequest> request,
                            std::optional<std::vector<std::string>> headerNames,
                            std::function<void(LegacyPendingRequest&)> refused);

// The request's sender, as the call that makes it finds it: the running context and whether a user
// action is handled, which the URL and navigation rules read when the request is queued, perhaps after
// its sandbox check.
void markRequestSender(LegacyRuntime& runtime, URLRequest& request);

// A load's target object gets its progress properties (hidden, permanent): "loaded" false,
// "_bytesLoaded" 0 and "_bytesTotal" undefined.
void resetLoadProgress(ScriptObject& target);

}  // namespace lumio
