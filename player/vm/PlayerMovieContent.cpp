#include "player/vm/PlayerMovieContent.h"

#include <algorithm>
#include <cstdlib>

#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/movie/ImportLibraries.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/display/ImportLibraryFeeds.h"
#include "api/display/ClipLoadWatch.h"
#include "api/display/ClipMovies.h"
#include "api/display/SoundMovies.h"
#include "player/vm/LegacyEditTextEngine.h"
#include "player/vm/LevelMovies.h"
#include "api/display/LoaderMovies.h"
#include "api/net/LocalUrlPaths.h"
#include "player/core/FrameStages.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/sound/SoundMixer.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/NodeDisplayAccess.h"
#include "player/vm/PlayerLegacyRuntime.h"
#include "player/vm/PlayerTimelineScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "render/stage3d/zud/ZudImage.h"
#include "text/classic/Varnel.h"

namespace lumio {

namespace {

// The level of a player's root movie.
constexpr int32_t kRootLevel = 0;

}  // namespace

PlayerMovieContent::PlayerMovieContent(CorePlayer& player, PlayerVmCore* vm, std::string url)
    : player_(player),
      vm_(vm),
      movieHost_(player),
      root_(&player.heap(), &held_, sizeof(held_)),
      registry_(player.heap()),
      rebuild_(player.heap()),
      scripts_(vm != nullptr ? std::make_unique<PlayerTimelineScripts>(*vm) : nullptr),
      importFeeds_(std::make_unique<ImportLibraryFeeds>(player)),
      services_{*this, registry_, rebuild_},
      movie_(std::make_unique<ScriptPlayer>(movieHost_, std::move(url))) {
    // The player's legacy runtime, made on first use, answers from this content.
    player.legacyRuntimeMaker = &PlayerLegacyRuntime::makeState;
    // Loaded ZUD files are wrapped and drawn as bitmaps through the Stage3D reader's preview.
    movieHost_.setZudDecoder(&zudImageFileDecoder());
    movieHost_.setActionQueues(&registry_);
    held_.sharedAuxiliary = new (&player.heap()) SObjectAuxiliaryData();
    held_.stageRoot = SObject::create(*this);
    services_.stageRoot = held_.stageRoot;
    services_.player = &player;
    services_.scripts = scripts_.get();
    services_.classes = scripts_.get();
    imports_ = std::make_unique<ImportLibraries>(movieHost_, *importFeeds_);
    services_.imports = imports_.get();
    services_.telemetryTags = this;
    services_.debuggerTags = this;
    services_.scriptLimits = this;
    services_.legacyFields = this;
    services_.legacyPlacements = this;
    services_.timelineEnds = this;
    held_.timeline = new (&player.heap()) ScriptThread(services_, *movie_, kRootLevel);
    loaderMovies_ = std::make_unique<LoaderMovies>(player.heap(), movieHost_, services_);
    levels_ = std::make_unique<LevelMovies>(player, movieHost_, services_);
    clipMovies_ = std::make_unique<ClipMovies>(player, movieHost_, services_);
    soundMovies_ = std::make_unique<SoundMovies>(player, movieHost_, services_);
    // Display broadcasts (enterFrame and the others) reach listeners once the event model sees the tree.
    if (vm_ != nullptr) {
        display_ = std::make_unique<NodeDisplayAccess>(*held_.stageRoot, *vm_, *this);
        vm_->eventHost().setDisplay(display_.get());
        (void)vm_->createStageObject(*held_.stageRoot);
    }
}

void PlayerMovieContent::telemetryTagRead(const ScriptPlayer& movie, const uint8_t* digest) {
    PlayerTelemetry* telemetry = player_.telemetry();
    if (telemetry == nullptr || !telemetry->isActive()) return;
    if (&movie == movie_.get()) {
        telemetry->enableDetailedMetrics(digest);
    } else {
        telemetry->writeMetric(".tlm.detailedMetrics.error", "EnableTelemetry tag on child LMV was ignored");
    }
}

void PlayerMovieContent::debuggerTagRead(const ScriptPlayer& movie, std::string_view password) {
    // Telemetry hears of every movie that carries the tag, debugged or not.
    PlayerTelemetry* telemetry = player_.telemetry();
    if (telemetry != nullptr && telemetry->isActive()) telemetry->writeFlag(".lmv.debug", true);
    if (vm_ != nullptr) vm_->enableRemoteDebugging(movie, password);
}

void PlayerMovieContent::scriptLimitsRead(uint16_t recursionLimit, uint16_t timeoutSeconds) {
    player_.setScriptRecursionLimit(recursionLimit);
    if (player_.legacyRuntime() != nullptr) LegacyPlayerState::of(player_).runtime().setRecursionLimit(recursionLimit);
    player_.setScriptTimeout(int32_t{timeoutSeconds} * 1000);
}

void PlayerMovieContent::setStageDisplayList(DisplayList* displayList) {
    if (display_ != nullptr) display_->setDisplayList(displayList);
}

void PlayerMovieContent::setMpegFrameReader(MpegFrameReader reader) { movieHost_.setMpegFrameReader(reader); }

void PlayerMovieContent::setSoundMixer(std::unique_ptr<SoundMixer> mixer) {
    sounds_ = std::move(mixer);
    services_.sounds = sounds_.get();
}

void PlayerMovieContent::setVideoDecoding(std::unique_ptr<MovieVideoDecoding> videos) {
    videos_ = std::move(videos);
    services_.videos = videos_.get();
}

PlayerMovieContent::~PlayerMovieContent() {
    if (vm_ != nullptr && vm_->eventHost().display() == display_.get()) vm_->eventHost().setDisplay(nullptr);
    // Every timeline leaves the registries now: the collector may finalize them after they are gone. The
    // clips leave for good: no unload actions are queued, and what is queued in a movie's data goes with it.
    registry_.disableActionQueues();
    FrameTimelineList::Iterator timelines(registry_.newThreads);
    while (NodeTimeline* timeline = timelines.next()) {
        if (auto* thread = dynamic_cast<ScriptThread*>(timeline)) thread->teardown();
    }
    // The sounds stop before any movie whose data they play goes.
    services_.sounds = nullptr;
    sounds_.reset();
    movie_.reset();
}

void PlayerMovieContent::pushData(const uint8_t* data, int32_t length) {
    movie_->pushData(data, length);
    startOnFirstFrame();
}

void PlayerMovieContent::streamDone(bool success) {
    movie_->streamDone(success);
    startOnFirstFrame();
}

void PlayerMovieContent::startOnFirstFrame() {
    // The root timeline places the root clip at its first frame and sends the load event to it at the next.
    if (!player_.rootMovieStarted() && movie_->status() == LoadStatus::Ok && movie_->lastCompleteFrame() >= 0) {
        player_.setRootMovieStarted(true);
        player_.startPlayback();
    }
}

double PlayerMovieContent::frameRate() const {
    return movie_->movieHeaderParsed() && movie_->frameRate() > 0 ? movie_->frameRate()
                                                                  : EmptyFrameContent::kDefaultFrameRate;
}

double PlayerMovieContent::frameInterval() const { return 1000.0 / frameRate(); }

int32_t PlayerMovieContent::contentVersion() const { return movie_->lmvVersion(); }

bool PlayerMovieContent::isScriptVersion3() const { return movie_->isScriptVersion3(); }

std::string PlayerMovieContent::rootUrl() const { return movie_->url(); }

int32_t PlayerMovieContent::stageWidth() const {
    int32_t width = 0;
    int32_t height = 0;
    return movie_->getFrameSize(width, height) ? width : 0;
}

int32_t PlayerMovieContent::stageHeight() const {
    int32_t width = 0;
    int32_t height = 0;
    return movie_->getFrameSize(width, height) ? height : 0;
}

SRECT PlayerMovieContent::stageFrame() const {
    int32_t width = 0;
    int32_t height = 0;
    if (!movie_->getFrameSize(width, height) || width <= 0 || height <= 0) return NodeHost::stageFrame();
    return SRECT{0, width * 20, 0, height * 20};
}

int32_t PlayerMovieContent::rootCurrentFrame() const { return held_.timeline->currentFrame(); }

void PlayerMovieContent::gotoRootFrame(int32_t frame) {
    if (held_.timeline != nullptr) held_.timeline->gotoFrame(frame);
}

void PlayerMovieContent::releaseUnloadedNodes() { parking_.releaseUnloaded(*held_.stageRoot); }

void PlayerMovieContent::renderStages() {
    if (FrameStages* stages = player_.stages()) stages->renderStages();
}

void PlayerMovieContent::advanceTimelines() {
    // Loaders whose content was constructed last frame hear init first.
    if (vm_ != nullptr) loaderMovies_->deliverPendingInits(*vm_);
    if (sounds_ != nullptr) sounds_->frameStep();
    // Glyphs unused for 30 seconds leave the anti-aliased text caches.
    if (classic::Varnel* glyphs = classic::Varnel::existing()) glyphs->expireGlyphCaches(player_.getTime());
    if (movie_->status() != LoadStatus::Ok) return;
    // Every registered timeline once, newest first; timelines made meanwhile start next frame.
    FrameTimelineList::Iterator timelines(registry_.newThreads);
    while (NodeTimeline* timeline = timelines.next()) {
        if (auto* thread = dynamic_cast<ScriptThread*>(timeline)) thread->advanceFrame(1, false);
    }
    // Movies loaded into levels and clips that played their first frame report it.
    levels_->deliverPendingInits();
    clipMovies_->deliverPendingInits();
    // The legacy action blocks the timelines queued go in the legacy runtime's abort step, which keeps
    // them while a debugger holds them; without a runtime nobody runs them, so they go now.
    if (player_.legacyRuntime() != nullptr) return;
    for (std::size_t list = 0; list < TimelineRegistry::kActionListCount; ++list) registry_.actionList(list).clear();
}

bool PlayerMovieContent::loadLevel(int32_t level, const URLRequest& request) {
    std::unique_ptr<ClipLoadObserver> observer;
    // The player takes requests in order: the first wait for the level and URL is this request's.
    const auto watched = std::find_if(levelWatches_.begin(), levelWatches_.end(), [&](const LevelWatch& watch) {
        return watch.level == level && watch.url == request.url;
    });
    if (watched != levelWatches_.end()) {
        observer = std::move(watched->observer);
        levelWatches_.erase(watched);
    }
    LocalUrlTarget target = resolveLocalUrl(request.url, movie_->url(), player_.masterPlayer().application());
    // A local file the administrator keeps from the requester is not loaded; a loader waiting for it
    // hears the load fail.
    if (isLocalFileReadRefused(player_.globals(), request.securityContext, target.url)) {
        if (observer != nullptr) observer->clipLoadFailed(nullptr, false, 0);
        return false;
    }
    return levels_->load(level, std::move(target), std::move(observer));
}

void PlayerMovieContent::watchLevelLoad(int32_t level, std::string url, std::unique_ptr<ClipLoadObserver> observer) {
    levelWatches_.push_back({level, std::move(url), std::move(observer)});
}

void PlayerMovieContent::unloadLevel(int32_t level) {
    levels_->unload(level);
}

void PlayerMovieContent::unloadLevels() {
    for (const int32_t level : levels_->listOrder()) levels_->unload(level);
}

pelgc::GC& PlayerMovieContent::gc() { return player_.heap(); }

bool PlayerMovieContent::isOnStage(const SObject& node) {
    for (const SObject* at = &node; at != nullptr; at = at->parent()) {
        if (at == held_.stageRoot) return true;
    }
    return false;
}

void PlayerMovieContent::dispatchTreeEvent(SObject& node, TreeEvent event) {
    auto* object = vexcore::DisplayObjectObject::ofNode(&node);
    if (vm_ == nullptr || object == nullptr) return;
    switch (event) {
        case TreeEvent::Added:
            (void)object->dispatchSimpleEvent(vm_->constantString(ConstantString::Added), true, false);
            break;
        case TreeEvent::AddedToStage:
            // Render listeners added while the object was off the stage join the stage's list now.
            object->adoptPendingRenderListeners();
            (void)object->dispatchSimpleEvent(vm_->constantString(ConstantString::AddedToStage), false, false);
            break;
        case TreeEvent::Removed:
            (void)object->dispatchSimpleEvent(vm_->constantString(ConstantString::Removed), true, false);
            break;
        case TreeEvent::RemovedFromStage:
            (void)object->dispatchSimpleEvent(vm_->constantString(ConstantString::RemovedFromStage), false, false);
            break;
    }
}

bool PlayerMovieContent::isAborting() { return player_.isClosing() || player_.isTearingDown(); }

void PlayerMovieContent::throwError(PlayerError error) {
    // Only script reaches the tree's throwing setters, so a VM exists whenever one throws.
    if (vm_ == nullptr) std::abort();
    vm_->runningToplevel().throwError(playerError(error));
}

void PlayerMovieContent::editTextPlaced(SObject& node) { LegacyEditTextEngine::giveTo(node, player_); }

void PlayerMovieContent::legacyClipPlaced(ScriptThread& clip) {
    // Without a runtime no class is registered yet: the clip's object gets its class when made.
    if (auto* legacy = dynamic_cast<LegacyPlayerState*>(player_.legacyRuntime())) legacy->runtime().legacyClipPlaced(clip);
}

void PlayerMovieContent::timelineEnding(ScriptThread& timeline) {
    if (auto* legacy = dynamic_cast<LegacyPlayerState*>(player_.legacyRuntime())) legacy->runtime().timelineEnding(timeline);
}

bool PlayerMovieContent::legacyClipEvent(ScriptThread& clip, uint32_t event) {
    auto* legacy = dynamic_cast<LegacyPlayerState*>(player_.legacyRuntime());
    return legacy != nullptr && legacy->runtime().legacyClipEvent(clip, event);
}

void PlayerMovieContent::requestShutdown() { player_.requestShutdown(); }

}  // namespace lumio
