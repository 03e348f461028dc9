/*
 * Puts one URL through the player's sandbox check and later tells the asking object the outcome by
 * a broadcast. The native copies the URL and the asker's security context into a query object, and
 * the callback given to the check shares ownership of that query, so the query lasts as long as a
 * copy of the callback does. When the decision comes, the query looks up the runtime and the asker
 * again before it touches either.
 */
#include "player/legacy/natives/LegacyUrlSandboxQuery.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

namespace {

// One query waiting for its decision: the asking object through a weak reference (the query does not
// keep it alive), held from fixed memory so that the reference itself stays.
class SandboxQuery final : public pelgc::GCRoot {
public:
    SandboxQuery(LegacyRuntime& runtime, ScriptObject& asker, std::string url)
        : pelgc::GCRoot(&runtime.gc()),
          runtime_(&runtime),
          asker_(runtime.gc().getWeakRef(&asker)),
          context_(asker.getSecurityContext()),
          url_(std::move(url)) {}

    void decided(bool allowed) {
        // The decision can outlive the runtime, so this test comes before anything is reached
        // through runtime_, the weak reference included.
        if (!LegacyRuntime::isLive(runtime_)) return;
        auto* asker = asker_->get<ScriptObject>();
        if (asker == nullptr) return;
        LegacyRuntime& runtime = *runtime_;
        // The broadcast runs listeners, so the context saved when the query was made is entered
        // first and left again when scope ends.
        const SecurityContextScope scope(runtime, context_);
        ScriptAtom url;
        url.makeString(runtime, url_.c_str(), runtime.contentVersion());
        (void)runtime.broadcastMessage(*asker, allowed ? "onResolveSuccess" : "onResolveFailure", &url, 1, false);
    }

    [[nodiscard]] SecurityContext* context() const { return context_; }
    [[nodiscard]] const std::string& url() const { return url_; }

private:
    LegacyRuntime* runtime_;
    pelgc::GCWeakRef* asker_;
    SecurityContext* context_;
    std::string url_;
};

}  // namespace

void legacyUrlSandboxQueryNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    if (call.argc < 1) return;
    const ScriptAtom::Kind kind = call.args[0].unwrapped().kind();
    if (kind != ScriptAtom::Kind::kString && kind != ScriptAtom::Kind::kName) return;
    ScriptObject* self = call.thisObject();
    // The tests come before the conversion, so none of the early returns has a text to free.
    if (self == nullptr || self->getSecurityContext() == nullptr) return;
    LegacyRuntime& runtime = *call.runtime;
    char* text = atomToString(runtime, call.args[0]);
    // Made by its own operator new: a root lives in fixed memory.
    std::shared_ptr<SandboxQuery> query(new SandboxQuery(runtime, *self, text));
    // The query holds its own std::string copy, so the converted text can go before the check
    // starts.
    pelgc::systemFree(text);
    runtime.checkLegacyRequestUrl(query->url(), query->context(), std::nullopt,
                                  [query](bool allowed) { query->decided(allowed); });
}

}  // namespace lumio
