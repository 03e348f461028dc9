/*
 * Carries a legacy loader's request from the script call to the player's URL queue. The sender is
 * stamped on the request first, because the sandbox answer may come later, when another context
 * runs. The request then waits in the completion of the sandbox check; an allowed one goes through
 * the length, window, level and navigation rules and into the player's queue, a refused one to the
 * caller's callback. Both record types are collector roots, so the script objects they name stay
 * reachable during the wait.
 */
#include "player/legacy/natives/LegacyPendingRequest.h"

#include <utility>

#include "net/security/NavigationRules.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/UrlCheckRequest.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlPrefixes.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariable.h"

namespace lumio {

namespace {

// The progress properties are hidden and permanent.
constexpr uint16_t kProgressFlags = kDontEnum | kDontDelete;

}  // namespace

LoadListenerRecord::LoadListenerRecord(LegacyRuntime& runtime) : pelgc::GCRoot(&runtime.gc()), runtime_(&runtime) {}

LoadListenerRecord::~LoadListenerRecord() {
    // runtime_ is a plain pointer that does not keep the runtime alive, so the reference is
    // released only while the runtime is still registered as live.
    if (LegacyRuntime::isLive(runtime_)) loader_.release();
}

void LoadListenerRecord::setLoader(ScriptObject* loader) { loader_.setObject(loader); }

ScriptObject* LoadListenerRecord::loader() const { return loader_.hasPayload() ? loader_.objectValue() : nullptr; }

LegacyPendingRequest::LegacyPendingRequest(LegacyRuntime& runtime)
    : pelgc::GCRoot(&runtime.gc()), runtime_(&runtime) {}

LegacyPendingRequest::~LegacyPendingRequest() {
    // The same rule as for the listener record: a request held by a late completion can outlive
    // the runtime.
    if (LegacyRuntime::isLive(runtime_)) target_.release();
}

void LegacyPendingRequest::setTarget(ScriptObject* target) { target_.setObject(target); }

ScriptObject* LegacyPendingRequest::target() const { return target_.hasPayload() ? target_.objectValue() : nullptr; }

bool isScriptFunctionURL(const std::string& url) { return hasUrlPrefix(url, "asfunction:"); }

void queueAfterSandboxCheck(LegacyRuntime& runtime, std::unique_ptr<LegacyPendingRequest> request,
                            std::optional<std::vector<std::string>> headerNames,
                            std::function<void(LegacyPendingRequest&)> refused) {
    // Copied before the request moves into held, since the check still needs the URL after that.
    const std::string url = request->request.url;
    // The check's completion is copyable; the request inside it is handed on once.
    auto held = std::make_shared<std::unique_ptr<LegacyPendingRequest>>(std::move(request));
    runtime.checkLegacyRequestUrl(url, runtime.currentSecurityContext(), std::move(headerNames),
                                  [&runtime, held, refused = std::move(refused)](bool allowed) {
                                      // Liveness is tested before runtime is used in any other
                                      // way. An empty slot means the answer has already been
                                      // handled, so a second one does nothing.
                                      if (!LegacyRuntime::isLive(&runtime) || *held == nullptr) return;
                                      // Taking the request out empties the slot shared by all
                                      // copies of the completion.
                                      std::unique_ptr<LegacyPendingRequest> pending = std::move(*held);
                                      if (allowed) {
                                          runtime.queueLegacyRequest(std::move(pending));
                                      } else if (refused) {
                                          // The callback borrows the request, which is destroyed
                                          // when this completion returns; it must copy what it
                                          // wants to keep.
                                          refused(*pending);
                                      }
                                  });
}

void markRequestSender(LegacyRuntime& runtime, URLRequest& request) {
    const SecurityContext* context = runtime.currentSecurityContext();
    request.securityContext = context;
    request.fromUserAction = runtime.player().userInitiated;
    // Without a running context the request never counts as user-initiated, even while
    // fromUserAction is set.
    request.userInitiated = context != nullptr && runtime.player().isUserInitiatedContext(context->isPrivileged());
}

void resetLoadProgress(ScriptObject& target) {
    LegacyRuntime& runtime = target.runtime();
    const std::pair<const char*, ScriptAtom> properties[] = {
        {"loaded", ScriptAtom::boolean(false)}, {"_bytesLoaded", ScriptAtom(0)}, {"_bytesTotal", ScriptAtom::undefined()}};
    for (const auto& [name, value] : properties) {
        // A property the script made earlier takes the flags too.
        if (ScriptVariable* slot = target.setVariable(runtime.internName(name), value, kProgressFlags)) {
            slot->addFlags(&runtime.gc(), kProgressFlags);
        }
    }
}

void LegacyRuntime::queueLegacyRequest(std::unique_ptr<LegacyPendingRequest> pending) {
    URLRequest& request = pending->request;
    // The length is counted in characters: 8191 pass, 8192 are refused. Refusals here and below
    // are silent, as the caller gets no result.
    if (characterCount(request.url) >= LegacyPendingRequest::kMaxUrlLength || request.window.empty()) return;
    const bool multipart = (request.flags & LegacyPendingRequest::kMultipartUpload) != 0;
    // A window name that stands for a level gives 0 or more and is judged by the level rules; a
    // negative result leaves the browser navigation rules to decide.
    request.level = windowLevel(player(), request.window);
    if (request.level >= 0) {
        if (!mayLoadIntoLevel(request, multipart)) return;
    } else {
        // A clip path is no browser window: movies into clips have no loading service yet.
        if ((request.flags & LegacyPendingRequest::kNoWindow) != 0 || !mayNavigate(request, multipart)) return;
    }
    (void)player().queueURLRequest(std::make_unique<URLRequest>(std::move(request)));
}

void LegacyRuntime::checkLegacyRequestUrl(const std::string& url, SecurityContext* context,
                                          std::optional<std::vector<std::string>> headerNames,
                                          std::function<void(bool)> completion) {
    // With no context to judge by, the answer is no, given before this function returns. Callers
    // must therefore have their state ready before they ask.
    if (context == nullptr) {
        completion(false);
        return;
    }
    UrlCheckRequest request = makeUrlCheckRequest(*context, url, 0, std::move(completion));
    request.sentHeaders = std::move(headerNames);
    checkSandbox(request);
}

bool LegacyRuntime::mayScriptRootMovie() {
    // The root's context comes from the player, not from level 0's script object: that object may be
    // missing, replaced or made on demand with the caller's own context.
    const SecurityContext* caller = currentSecurityContext();
    const SecurityContext* rootContext = rootMovieContext();
    // A missing context on either side refuses access.
    return caller != nullptr && rootContext != nullptr && canAccessContext(*caller, *rootContext);
}

bool LegacyRuntime::movieLoadProgress(const std::string& target, double* loaded, double* total) {
    (void)target;
    (void)loaded;
    (void)total;
    return false;
}

}  // namespace lumio
