/*
 * Connects the legacy script runtime to the player: clip geometry, dragging, object and variable
 * notices, loads, sounds and text fields. Much of it starts at movieContent(), which is null when
 * the player shows something other than a movie, and such calls then answer null, false or
 * nothing. Queued requests are sorted by queueLegacyRequest into clip loads, data loads for a
 * waiting object, sends whose answer nobody reads, and the rest, which goes to the base class's
 * queue. The loads started here resolve their URL first and then pass the resolved URL through
 * mayLoad before any stream is opened.
 */
#include "player/vm/PlayerLegacyRuntime.h"

#include <optional>
#include <string>

#include "display/list/SObject.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/UrlPermission.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/URLRequest.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/LegacySoundNatives.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/display/ClipMovies.h"
#include "player/vm/LegacyClipLoadEvents.h"
#include "player/vm/LegacyDataLoads.h"
#include "player/vm/LegacySoundLoadEvents.h"
#include "player/vm/LevelMovies.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerMovieContent.h"
#include "api/display/PlayerPointerHost.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/display/ScriptPointerHost.h"
#include "api/net/SendOnlyStreams.h"
#include "api/net/SharedObjectSites.h"
#include "api/display/SoundMovies.h"
#include "api/text/EditTextEngine.h"
#include "api/text/TextFieldObject.h"
#include "api/net/UrlRequestBody.h"
#include "platform/host/SystemFonts.h"

namespace lumio {

// The runtime is wrapped in the legacy player state, which takes ownership of it; the caller holds
// both through the returned holder.
std::unique_ptr<LegacyRuntimeHolder> PlayerLegacyRuntime::makeState(CorePlayer& player) {
    return LegacyPlayerState::make(std::make_unique<PlayerLegacyRuntime>(player));
}

PlayerMovieContent* PlayerLegacyRuntime::movieContent() const {
    // The cast doubles as the test for the kind of content, so callers have to check for null
    // before using any movie service.
    return dynamic_cast<PlayerMovieContent*>(&player().content());
}

SObject* PlayerLegacyRuntime::displayListRoot() {
    PlayerMovieContent* content = movieContent();
    return content != nullptr ? &content->stageRoot() : nullptr;
}

SRECT PlayerLegacyRuntime::clipBoundsInParent(SObject& node) { return node_geometry::boundsInParent(node); }

bool PlayerLegacyRuntime::projectStagePoint(SObject& cachedNode, SPOINT& point) {
    // The point is converted in place, from stage coordinates to the node's own, and the method
    // always reports success.
    point = node_geometry::stageToLocal(cachedNode, point);
    return true;
}

ScriptPointerHost* PlayerLegacyRuntime::pointerHost() const { return pointerHostOf(player()); }

int32_t PlayerLegacyRuntime::bitmapDrawFactor() const {
    const FrameStages* stages = player().stages();
    // Without frame stages the base class's factor applies.
    return stages != nullptr ? stages->mainAntialiasScale() : LegacyRuntime::bitmapDrawFactor();
}

std::optional<SharedObjectSite> PlayerLegacyRuntime::sharedObjectSite(SecurityContext& context, bool withRoot) {
    return sharedObjectSiteOf(player(), context, {}, withRoot);
}

std::optional<SharedObjectSite> PlayerLegacyRuntime::sharedObjectSiteOfUrl(const std::string& url, bool localWithNetwork) {
    return lumio::sharedObjectSiteOfUrl(url, localWithNetwork);
}

SPOINT PlayerLegacyRuntime::mouseStagePoint() {
    ScriptPointerHost* pointer = pointerHost();
    // Without a pointer host the answer is the stage origin, which a caller cannot tell from a
    // mouse that really is at 0, 0.
    return pointer != nullptr ? pointer->mouseStagePoint() : SPOINT{0, 0};
}

MATRIX PlayerLegacyRuntime::clipConcatenatedMatrix(SObject& node) {
    MATRIX device;
    // The device matrix is passed only if deviceMatrixOf filled it; otherwise a null pointer tells
    // the geometry code that there is none.
    return node_geometry::concatenatedPixelMatrix(node, deviceMatrixOf(node, &device) ? &device : nullptr);
}

SRECT PlayerLegacyRuntime::clipPixelBounds(SObject& node) { return node_geometry::pixelBoundsInStage(node); }

bool PlayerLegacyRuntime::deviceMatrixOf(SObject& node, MATRIX* out) {
    const std::optional<MATRIX> device = stageToViewPixelsOf(player(), node);
    // On false the output matrix is left as it was, so callers must look at the result before
    // reading it.
    if (!device.has_value()) return false;
    *out = *device;
    return true;
}

void PlayerLegacyRuntime::startClipDrag(SObject& node, bool lockCenter, const std::optional<ClipDragLimits>& limits) {
    ScriptPointerHost* pointer = pointerHost();
    if (pointer == nullptr) return;
    DragBounds bounds;
    // Without limits the default-constructed bounds are passed on; with limits, the leading true
    // marks the four edges as given.
    if (limits) bounds = DragBounds{true, limits->left, limits->top, limits->right, limits->bottom};
    pointer->startDrag(node, lockCenter, bounds, std::nullopt);
}

void PlayerLegacyRuntime::stopClipDrag() {
    if (ScriptPointerHost* pointer = pointerHost()) pointer->stopDrag(std::nullopt);
}

TimelineRegistry* PlayerLegacyRuntime::actionRegistry() {
    PlayerMovieContent* content = movieContent();
    return content != nullptr ? &content->timelineRegistry() : nullptr;
}

ScriptPlayer* PlayerLegacyRuntime::rootMovie() {
    PlayerMovieContent* content = movieContent();
    return content != nullptr ? &content->rootMovie() : nullptr;
}

SecurityContext* PlayerLegacyRuntime::rootMovieContext() {
    PlayerVm* vm = player().vm();
    ScriptPlayer* root = rootMovie();
    // Needs both a VM and a root movie, as it is the VM that knows which security context belongs
    // to a movie.
    return vm != nullptr && root != nullptr ? vm->movieSecurityContext(*root) : nullptr;
}

void PlayerLegacyRuntime::objectCreated(ScriptObject& object) {
    if (PlayerVm* vm = player().vm()) vm->legacyObjectCreated(object);
}

void PlayerLegacyRuntime::objectGone(ScriptObject& object) {
    if (PlayerVm* vm = player().vm()) vm->legacyObjectGone(object);
}

void PlayerLegacyRuntime::nativeInstanceCreated(ScriptObject& object) {
    if (PlayerVm* vm = player().vm()) vm->legacyInstanceBuilt(object);
}

void PlayerLegacyRuntime::clipObjectGone(ScriptObject& object) {
    // The end of a clip's object is reported to the VM by the same call as that of an ordinary
    // object.
    if (PlayerVm* vm = player().vm()) vm->legacyObjectGone(object);
}

void PlayerLegacyRuntime::variableChanged(ScriptObject& object, ScriptAtom name, ScriptAtom value, uint16_t flags) {
    // The base class handles the change before the VM hears of it, and it does so even when the
    // player has no VM.
    LegacyRuntime::variableChanged(object, name, value, flags);
    if (PlayerVm* vm = player().vm()) vm->legacyVariableChanged(object, name, value, flags);
}

void PlayerLegacyRuntime::variableDeleted(ScriptObject& object, ScriptAtom name) {
    if (PlayerVm* vm = player().vm()) vm->legacyVariableDeleted(object, name);
}

int32_t PlayerLegacyRuntime::clipMovieVersion(ScriptThread& clip) { return clip.movie().lmvVersion(); }

PlayerLegacyRuntime::PlayerLegacyRuntime(CorePlayer& player) : LegacyRuntime(player) {}

PlayerLegacyRuntime::~PlayerLegacyRuntime() = default;

namespace {

// The request's body as a send streams it: POST with the bytes, else a GET (its data is in the URL
// already); the header text's Content-Type line gives the content type, its other lines go as they are.
// It carries its requester's trust.
UrlRequestBody sendBodyOf(const URLRequest& request) {
    UrlRequestBody body;
    // The mark is set only if the request names a security context; without one the body keeps its
    // default.
    if (request.securityContext != nullptr) markRequesterTrust(body, request.securityContext->sandboxType());
    if ((request.flags & URLRequest::kMethodPost) != 0) {
        body.method = "POST";
        body.bytes = request.postData;
    }
    constexpr std::string_view kContentType = "Content-Type: ";
    std::string_view lines = request.headers;
    // Takes one line per round. With "Content-Type: text/xml\nX-A: 1\n" the first round sets the
    // content type to "text/xml", the second appends "X-A: 1\n" to the headers, and the loop ends
    // on the empty rest. A last line without a line break is taken too, because substr then runs
    // to the end. Empty lines are skipped.
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        // The prefix must match exactly, including case and the single space. If the line occurs
        // twice, the later one wins.
        if (line.starts_with(kContentType)) {
            body.contentType = std::string(line.substr(kContentType.size()));
        } else if (!line.empty()) {
            body.headers += std::string(line) + "\n";
        }
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    return body;
}

// Whether the request loads a movie into a clip: a window-less request whose target path names no level.
bool loadsIntoClip(CorePlayer& player, const URLRequest& request) {
    // windowLevel gives a negative number for a path that names no level. An empty window is ruled
    // out first, since queueLegacyRequest treats it as a send or a data load.
    return !request.window.empty() && (request.flags & LegacyPendingRequest::kNoWindow) != 0 &&
           (request.flags & LegacyPendingRequest::kLoadIntoTarget) == 0 && windowLevel(player, request.window) < 0;
}

}  // namespace

SObject* PlayerLegacyRuntime::clipNamed(const std::string& path, const SecurityContext* context) {
    // The lookup only reads the context (for the root its paths start from).
    ScriptThread* clip = findClipFromNode(*this, nullptr, path.c_str(), const_cast<SecurityContext*>(context));
    // A living clip has precedence over a node left by a failed load under the same path.
    if (clip != nullptr) return clip->rootObject();
    // A load into a clip that failed left a node that is no clip: a later load, unload or progress
    // query by the same path still reaches it.
    return findFailedMovieNode(*this, nullptr, path, const_cast<SecurityContext*>(context));
}

std::string PlayerLegacyRuntime::baseUrlOf(const SecurityContext* requester) {
    // Relative URLs start from the requester's own URL if it has one, then from the root movie's,
    // and otherwise from an empty base.
    if (requester != nullptr && requester->urlResolution().url.length() > 0) return requester->urlResolution().url.c_str();
    PlayerMovieContent* content = movieContent();
    return content != nullptr ? content->rootMovie().url() : std::string();
}

bool PlayerLegacyRuntime::mayReplaceClip(SObject& clip, const SecurityContext* requester) {
    // The content a clip shows belongs to its movie's context: only content that may script it
    // replaces it.
    const SecurityContext* owner = clipMovieContext(clip);
    // Both contexts must be known: a missing requester or a clip without a movie context counts as
    // a refusal. The direction matters, as it is the requester that needs access to the owner.
    return requester != nullptr && owner != nullptr && canAccessContext(*requester, *owner);
}

bool PlayerLegacyRuntime::mayLoad(const std::string& url, const SecurityContext* requester, int32_t requestType,
                                  bool needsUserAction) {
    // Both tests must pass. The local file rule comes first, and a URL it refuses never reaches
    // the general permission check.
    return !isLocalFileReadRefused(player().globals(), requester, url) &&
           checkURLPermission(url, requester, requestType, needsUserAction) == kUrlAllowed;
}

void PlayerLegacyRuntime::loadIntoClip(std::unique_ptr<LegacyPendingRequest> pending) {
    // This refers into the pending request, which stays alive until the method returns; only its
    // listener is moved out below.
    const URLRequest& request = pending->request;
    PlayerMovieContent* content = movieContent();
    // Without movie content the lookup is skipped and the clip stays null. The call below then
    // refuses the load, so a waiting listener still hears of it.
    SObject* clip = content != nullptr ? clipNamed(request.window, request.securityContext) : nullptr;
    std::unique_ptr<LegacyClipLoadEvents> events;
    if (pending->listener != nullptr) events = std::make_unique<LegacyClipLoadEvents>(*this, std::move(pending->listener));
    (void)loadIntoClip(clip, request.url, request.securityContext, std::move(events));
}

SObject* PlayerLegacyRuntime::loadIntoClip(SObject* clip, const std::string& url, const SecurityContext* requester,
                                           std::unique_ptr<ClipLoadObserver> observer) {
    PlayerMovieContent* content = movieContent();
    // Captures the observer by reference, so it can be used only until the observer is moved into
    // the load at the end. The clip it reports may be null, as a missing clip is one of the
    // reasons to refuse.
    const auto refuse = [&] {
        if (observer != nullptr) observer->clipLoadRefused(clip);
    };
    // These tests come before the empty-URL case, so an unload needs the same right over the clip
    // as a load. A URL of exactly kMaxUrlLength characters is already too long.
    if (content == nullptr || clip == nullptr || characterCount(url) >= LegacyPendingRequest::kMaxUrlLength ||
        !mayReplaceClip(*clip, requester)) {
        refuse();
        return nullptr;
    }
    // The empty URL unloads what the clip shows.
    if (url.empty()) return content->clipMovies().unload(*clip);
    // The URL is resolved before it is judged, and the same target is then handed to the load, so
    // the address that was checked is the one that is opened.
    LocalUrlTarget target = resolveLocalUrl(url, baseUrlOf(requester), player().masterPlayer().application());
    if (!mayLoad(target.url, requester, kRequestMovieOrImage, false)) {
        refuse();
        return nullptr;
    }
    // Returns the node the clip movies give for the load; a null result from the earlier exits
    // means the load was refused.
    return content->clipMovies().load(*clip, std::move(target), std::move(observer), requester);
}

void PlayerLegacyRuntime::queueWithLevelWatch(std::unique_ptr<LegacyPendingRequest> pending) {
    PlayerMovieContent* content = movieContent();
    // The level, listener and URL are all taken out before the request is handed to the base
    // class, since it must not be touched after that.
    const int32_t level = windowLevel(player(), pending->request.window);
    std::unique_ptr<LoadListenerRecord> listener = std::move(pending->listener);
    const std::string url = pending->request.url;
    // Queueing reports no result, so the count of waiting requests serves as one: 3 before and 4
    // after means the player took the request, while 3 and 3 means it did not and no watch is set.
    const std::size_t queuedBefore = player().pendingURLRequestCount();
    LegacyRuntime::queueLegacyRequest(std::move(pending));
    // A movie-clip loader hears the level's load once the player takes the request.
    if (listener != nullptr && content != nullptr && level > 0 && !url.empty() &&
        player().pendingURLRequestCount() > queuedBefore) {
        // Only levels above 0 are watched; for level 0 or a window that is no level the listener
        // is simply released.
        content->watchLevelLoad(level, url, std::make_unique<LegacyClipLoadEvents>(*this, std::move(listener)));
    }
}

void PlayerLegacyRuntime::queueLegacyRequest(std::unique_ptr<LegacyPendingRequest> pending) {
    const URLRequest& request = pending->request;
    // The flag alone is not enough: the target object must still be there, or the request falls
    // through to the base queue.
    const bool intoObject = (request.flags & LegacyPendingRequest::kLoadIntoTarget) != 0 && pending->target() != nullptr;
    // With no window and no target object nothing receives the response, so the request is only a
    // send.
    const bool answerUnread = request.window.empty() && (request.flags & LegacyPendingRequest::kLoadIntoTarget) == 0;
    PlayerMovieContent* content = movieContent();
    // Clip loads are taken out first, because they do their own checks and can report a refusal to
    // their listener.
    if (loadsIntoClip(player(), request)) {
        loadIntoClip(std::move(pending));
        return;
    }
    // What is left here and is neither a send nor a data load, such as a level or window request,
    // goes to the base queue. So do requests with an empty or overlong URL and those made without
    // movie content.
    if (!(answerUnread || intoObject) || request.url.empty() ||
        characterCount(request.url) >= LegacyPendingRequest::kMaxUrlLength || content == nullptr) {
        queueWithLevelWatch(std::move(pending));
        return;
    }
    // Built while the request is still owned here; the data load below takes the whole pending
    // request away.
    UrlRequestBody body = sendBodyOf(request);
    // The sender marked a file upload when it built the body.
    const bool multipart = (request.flags & LegacyPendingRequest::kMultipartUpload) != 0;
    // The rules judge the URL the stream opens: the request's, resolved against the requester's.
    LocalUrlTarget target = resolveLocalUrl(request.url, baseUrlOf(request.securityContext), player().masterPlayer().application());
    // An upload needs the user action the send was made in, which may be over once its sandbox check ends.
    if (!mayLoad(target.url, request.securityContext, kRequestData, multipart && !request.userInitiated)) {
        // A refused load is a failed one for the object waiting for it.
        if (intoObject) deliverLegacyData(*this, *pending->target(), nullptr);
        // A send ends here without any notice, as no object waits for its result.
        return;
    }
    if (intoObject) {
        // The loader is made with the first data load and kept for later ones. It receives the
        // pending request itself, which carries the object waiting for the data.
        if (!dataLoads_) dataLoads_ = std::make_unique<LegacyDataLoads>(player(), *this);
        dataLoads_->start(std::move(target), std::move(body), std::move(pending));
        return;
    }
    if (!sends_) sends_ = std::make_unique<SendOnlyStreams>(player().globals().asyncManager());
    // Only the request's context is passed on, not the pending request, which ends with this call.
    sends_->start(player(), std::move(target), std::move(body), request.securityContext);
}

bool PlayerLegacyRuntime::movieLoadProgress(const std::string& target, double* loaded, double* total) {
    PlayerMovieContent* content = movieContent();
    if (content == nullptr) return false;
    // Decides how the target is looked up: 0 is the root movie, a positive number a loaded level,
    // and a negative one means the target is treated as a clip path.
    const int32_t level = windowLevel(player(), target);
    ScriptPlayer* movie = nullptr;
    if (level >= 0) {
        movie = level == 0 ? &content->rootMovie() : content->levelMovies().find(level);
    } else if (SObject* clip = clipNamed(target, currentSecurityContext())) {
        movie = content->clipMovies().movieOf(*clip);
    }
    // An unknown level or a clip that shows no movie ends here with both outputs untouched, so
    // they may be read only after true.
    if (movie == nullptr) return false;
    *loaded = movie->dataLength();
    *total = movie->declaredLength();
    return true;
}

bool PlayerLegacyRuntime::startSoundLoad(ScriptObject& sound, const std::string& url, int32_t flags, int32_t timelineId,
                                         SecurityContext* context) {
    PlayerMovieContent* content = movieContent();
    if (content == nullptr || url.empty()) return false;
    LocalUrlTarget target = resolveLocalUrl(url, baseUrlOf(context), player().masterPlayer().application());
    if (!mayLoad(target.url, context, kRequestSound, false)) return false;
    // An exact comparison, not a bit test: the streaming flags combined with any other bit count
    // as not streamed.
    const bool streamed = flags == LegacySoundRecord::kStreamingLoadFlags;
    // The movie is filed under the timeline id, the key by which loadedSoundTimeline finds it and
    // deleteLoadedSoundTimeline removes it. True means only that the load was started; its outcome
    // goes to the event object.
    content->soundMovies().load(timelineId, std::move(target), streamed,
                                std::make_unique<LegacySoundLoadEvents>(*this, sound), context);
    return true;
}

ScriptThread* PlayerLegacyRuntime::loadedSoundTimeline(int32_t timelineId) {
    PlayerMovieContent* content = movieContent();
    return content != nullptr ? content->soundMovies().timeline(timelineId) : nullptr;
}

void PlayerLegacyRuntime::deleteLoadedSoundTimeline(int32_t timelineId) {
    if (PlayerMovieContent* content = movieContent()) content->soundMovies().remove(timelineId);
}

std::vector<ScriptPlayer*> PlayerLegacyRuntime::loadedMovies() {
    std::vector<ScriptPlayer*> movies;
    PlayerMovieContent* content = movieContent();
    if (content == nullptr) return movies;
    // The root movie always comes first, followed by the levels in the list's own order; a level
    // without a movie is left out.
    movies.push_back(&content->rootMovie());
    for (const int32_t level : content->levelMovies().listOrder()) {
        if (ScriptPlayer* movie = content->levelMovies().find(level)) movies.push_back(movie);
    }
    return movies;
}

namespace {

// The engine of the field a node shows: its TextField object's, or for a legacy movie's field the
// node's own; null for a node that shows no field.
EditTextEngine* textFieldOf(SObject& node) {
    // The node's script object is asked first, and the node's own text content is used only when
    // there is no TextField object.
    if (auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&node)))
        return object;
    return dynamic_cast<EditTextEngine*>(node.textContent());
}

}  // namespace

bool PlayerLegacyRuntime::textFieldSelection(SObject& field, int32_t* caret, int32_t* otherEnd) {
    EditTextEngine* object = textFieldOf(field);
    // On false neither output is written. For a selection from 3 to 7 the caret is 7 and the other
    // end 3.
    if (object == nullptr) return false;
    // The caret is the moving end of the selection.
    *caret = static_cast<int32_t>(object->engine().selectionEnd());
    *otherEnd = static_cast<int32_t>(object->engine().selectionBegin());
    return true;
}

void PlayerLegacyRuntime::setTextFieldSelection(SObject& field, int32_t begin, int32_t end) {
    EditTextEngine* object = textFieldOf(field);
    if (object == nullptr) return;
    object->engine().setSelection(begin, end);
    // Setting the selection touches just the engine, so the field is told separately that it has
    // changed.
    object->changed();
}

classic::RichEdit* PlayerLegacyRuntime::textFieldEngine(SObject& node) {
    EditTextEngine* object = textFieldOf(node);
    // Hands out the refreshed engine, where the selection methods use engine() directly. The
    // pointer belongs to the field, so it should be fetched again rather than kept.
    return object != nullptr ? &object->refreshedEngine() : nullptr;
}

classic::TextRenderSettings* PlayerLegacyRuntime::textFieldRenderSettings(SObject& node) {
    EditTextEngine* object = textFieldOf(node);
    return object != nullptr ? &object->renderSettings() : nullptr;
}

classic::DeviceFontProvider* PlayerLegacyRuntime::deviceFontProvider() {
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    // Null as long as the process has no shared device fonts, so callers need to be ready to work
    // without a provider.
    return fonts != nullptr ? &fonts->measuring() : nullptr;
}

std::vector<std::string> PlayerLegacyRuntime::deviceFontFamilies() { return ::host::systemFontFamilies(); }

bool PlayerLegacyRuntime::deviceFontsHidden(const SecurityContext* context) {
    // A missing context counts as one outside the trusted or application realm; the player makes
    // the final decision from that flag.
    return player().deviceFontsHidden(context != nullptr && context->isTrustedOrApplicationRealm());
}

}  // namespace lumio
