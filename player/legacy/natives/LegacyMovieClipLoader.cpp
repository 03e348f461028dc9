/*
 * Implements the script MovieClipLoader: its constructor, loadClip, getProgress and unloadClip,
 * all entered through one dispatcher. A target argument is turned into a LoadTarget, whose path
 * serves both to address requests and to look up progress. Loads and unloads only build a request
 * and hand it to the runtime, so a true result means accepted, not finished. A load request also
 * carries a listener record that ties it to the loader object.
 */
#include "player/legacy/natives/LegacyMovieClipLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/ScriptVariable.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The loader's own properties are hidden and permanent.
constexpr uint16_t kLoaderPropertyFlags = kDontEnum | kDontDelete;
// From this version a loader has "checkPolicyFile".
constexpr int32_t kFirstVersionCheckingPolicyFiles = 9;

// Where a load or unload goes: the request's window field (a slash path or "_level" and a number), the
// level number a number target gives, and whether the target names a level.
struct LoadTarget {
    std::string window;
    // Stays -1 unless the target was given as a number; a text that names a level sets namesLevel
    // but leaves this alone.
    int32_t level = -1;
    bool namesLevel = false;
};

// Takes an owned systemAlloc text; none for null.
std::optional<std::string> ownedPathText(char* text) {
    if (text == nullptr) return std::nullopt;
    return takeSystemText(text);
}

bool pathNamesLevel(const LegacyRuntime& runtime, const std::string& path) {
    return levelNumber(path.c_str(), false, runtime).has_value();
}

// The target a value names: a clip by its slash path, a text normalised against the calling clip, a
// number as its level; none for any other value, or a text that names no target.
std::optional<LoadTarget> loadTargetOf(NativeCallRecord& call, ScriptAtom value) {
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom held = value.unwrapped();
    LoadTarget target;
    switch (held.kind()) {
        case ScriptAtom::Kind::kMovieClip:
        case ScriptAtom::Kind::kObject: {
            ScriptObject* object = toScriptObject(runtime, held);
            ScriptThread* clip = object != nullptr ? object->getClip() : nullptr;
            if (clip == nullptr) return std::nullopt;
            // Two paths are asked for: the dot form only decides whether the clip is a level, and
            // the slash form is what the request carries. A missing dot path just counts as no
            // level, while a missing slash path means no target.
            const std::optional<std::string> dotPath = ownedPathText(runtime.targetPathOf(*clip));
            target.namesLevel = dotPath && pathNamesLevel(runtime, *dotPath);
            const SObject* node = clip->rootObject();
            const bool version8Form = node != nullptr && LegacyRuntime::usesVersion8TargetForm(*node);
            const std::optional<std::string> slashPath = ownedPathText(runtime.slashTargetPathOf(*clip, version8Form));
            if (!slashPath) return std::nullopt;
            target.window = *slashPath;
            return target;
        }
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName: {
            int32_t flags = LegacyPendingRequest::kNoWindow;
            const std::optional<std::string> path =
                ownedPathText(runtime.normalizeLoadTarget(atomToString(runtime, held), call.thread, &flags));
            if (!path || path->empty()) return std::nullopt;
            target.window = *path;
            target.namesLevel = pathNamesLevel(runtime, *path);
            return target;
        }
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber:
            // A number needs no path lookup and always names a level: 2 gives level 2 and the
            // window "_level2".
            target.level = atomToInt(runtime, held);
            appendLevelName(target.window, target.level);
            target.namesLevel = true;
            return target;
        default: return std::nullopt;
    }
}

void constructLoader(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = call.thisObject();
    // Only a plain object in a constructor call is changed; calling the constructor as an ordinary
    // function, or on an object of another kind, does nothing.
    if (!call.constructing || self == nullptr || !self->isPlainGenericObject()) return;
    self->setKind(static_cast<uint8_t>(ScriptObjectKind::kMovieClipLoader));
    ScriptObject* listeners = runtime.newArrayObject();
    if (listeners == nullptr) return;
    listeners->push(objectAtom(self), 0);
    (void)self->setAtomVariable("_listeners", objectAtom(listeners), kLoaderPropertyFlags);
    const SecurityContext* context = self->getSecurityContext();
    // The object's own security context decides the version, and the content version stands in
    // only when there is none. Version 8 thus gets no checkPolicyFile property, while version 9
    // gets it.
    const int32_t version = context != nullptr ? runtime.securityContextVersion(*context) : runtime.contentVersion();
    if (version >= kFirstVersionCheckingPolicyFiles) {
        (void)self->setAtomVariable("checkPolicyFile", ScriptAtom::boolean(false), kLoaderPropertyFlags);
    }
    runtime.nativeInstanceCreated(*self);
}

// A request with no browser window, taking the caller's context.
std::unique_ptr<LegacyPendingRequest> newLoaderRequest(LegacyRuntime& runtime, std::string url, const LoadTarget& target) {
    // The request is owned by the caller until it is queued. Queueing moves it away, so anything
    // still to be added, such as the listener of a load, has to be set before that.
    auto pending = std::make_unique<LegacyPendingRequest>(runtime);
    pending->request.url = std::move(url);
    pending->request.flags = LegacyPendingRequest::kNoWindow;
    pending->request.window = target.window;
    markRequestSender(runtime, pending->request);
    return pending;
}

bool loadClip(NativeCallRecord& call, ScriptObject& loader) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 2) return false;
    const ScriptAtom::Kind urlKind = call.args[0].unwrapped().kind();
    // The URL has to be a text already: a number or an object is refused rather than converted.
    if (urlKind != ScriptAtom::Kind::kString && urlKind != ScriptAtom::Kind::kName) return false;
    // The converted text belongs to this function, so it is copied into a string and freed before
    // any of the returns that follow.
    char* urlText = atomToString(runtime, call.args[0]);
    std::string url = urlText;
    pelgc::systemFree(urlText);
    if (isScriptFunctionURL(url)) return false;
    const std::optional<LoadTarget> target = loadTargetOf(call, call.args[1]);
    // A level asks more of the caller than a clip does: permission to script the root movie.
    // Numbers, texts and clips can all set namesLevel, so the test covers each way of giving a
    // target.
    if (!target || (target->namesLevel && !runtime.mayScriptRootMovie())) return false;
    std::unique_ptr<LegacyPendingRequest> pending = newLoaderRequest(runtime, url, *target);
    auto listener = std::make_unique<LoadListenerRecord>(runtime);
    listener->setLoader(&loader);
    listener->targetPath = target->window;
    listener->level = target->level;
    pending->listener = std::move(listener);
    // The property is read at each call, so a script that changes it affects later loads by the
    // same loader. With false the request goes straight to the queue; with true it is handed to
    // the sandbox check first.
    const ScriptAtom checkPolicyFile = runtime.readMember(loader, runtime.internName("checkPolicyFile"));
    if (!checkPolicyFile.toBoolean(runtime)) {
        runtime.queueLegacyRequest(std::move(pending));
        return true;
    }
    queueAfterSandboxCheck(runtime, std::move(pending), std::nullopt, {});
    return true;
}

void getProgress(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 1) return;
    const std::optional<LoadTarget> target = loadTargetOf(call, call.args[0]);
    const ScriptAtom::Kind kind = call.args[0].unwrapped().kind();
    const bool targetKind = kind == ScriptAtom::Kind::kMovieClip || kind == ScriptAtom::Kind::kObject ||
                            kind == ScriptAtom::Kind::kString || kind == ScriptAtom::Kind::kName ||
                            NativeCallRecord::isNumberValue(call.args[0]);
    // An argument of an unsupported kind leaves the result untouched, which sets it apart from a
    // supported kind that resolves to no target.
    if (!targetKind) return;
    ScriptObject* progress = runtime.newPlainObject();
    if (progress == nullptr) return;
    // The result is set before the lookup, so a target that cannot be resolved, or has no progress
    // to report, yields an object without the two byte counts.
    call.result = objectAtom(progress);
    double loaded = 0;
    double total = 0;
    if (!target || !runtime.movieLoadProgress(target->window, &loaded, &total)) return;
    // An unknown length reads as 0.
    (void)progress->setNumberVariable("bytesLoaded", loaded < 0 ? 0 : loaded);
    (void)progress->setNumberVariable("bytesTotal", total < 0 ? 0 : total);
}

bool unloadClip(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc < 1) return false;
    const std::optional<LoadTarget> target = loadTargetOf(call, call.args[0]);
    // Unloading a level needs the same permission as loading into it. The request then goes
    // straight to the queue, with no listener and no look at checkPolicyFile.
    if (!target || (target->namesLevel && !runtime.mayScriptRootMovie())) return false;
    // The empty URL unloads what the target shows.
    runtime.queueLegacyRequest(newLoaderRequest(runtime, std::string(), *target));
    return true;
}

}  // namespace

void legacyMovieClipLoaderNative(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    const auto method = static_cast<MovieClipLoaderMethod>(call.methodIndex);
    // The constructor is handled before the kind test because its object only becomes a loader
    // inside constructLoader.
    if (method == MovieClipLoaderMethod::kConstructor) {
        constructLoader(call);
        return;
    }
    ScriptObject* loader = call.thisObject();
    if (loader == nullptr || loader->kind() != ScriptObjectKind::kMovieClipLoader) return;
    switch (method) {
        case MovieClipLoaderMethod::kLoadClip: call.result.makeBoolean(loadClip(call, *loader)); return;
        case MovieClipLoaderMethod::kGetProgress: getProgress(call); return;
        case MovieClipLoaderMethod::kUnloadClip: call.result.makeBoolean(unloadClip(call)); return;
        default: return;
    }
}

}  // namespace lumio
