#include "api/display/LoaderMovies.h"

#include <algorithm>

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/HeldRef.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TimelineScriptHost.h"
#include "api/display/LoaderObject.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/VEX1MovieObject.h"

namespace lumio {

// One loaded movie: the movie, the services its timeline uses (the stage root is the Loader's node),
// and, rooted, the timeline until its root clip is placed, the Loader while its load runs and weak
// references to both for later. A placed root holds its timeline and sits in the Loader's tree, so
// the movie's objects live only while script reaches that tree: a child that loaded a movie of its
// own does not keep itself alive through its load's entry.
// A released entry is retired: its timeline is torn down and its root leaves the Loader, but the movie
// stays until the content ends, because nodes that script still holds may show its characters. The
// entry then holds nothing collected: the nodes script holds keep their timeline, and the movie's
// domain and classes live only while script references them.
class LoaderMovies::Entry final : public MovieLoader {
public:
    Entry(pelgc::GC& gc, MovieHost& movieHost, const TimelineServices& services, vexcore::LoaderObject& loader,
          SObject& loaderNode, std::string url, const SecurityContext& requester)
        : services_(services), requester_(requester), root_(&gc, &held_, sizeof(held_)) {
        services_.stageRoot = &loaderNode;
        held_.loader = &loader;
        held_.loaderRef = gc.getWeakRef(&loader);
        movie_ = std::make_unique<ScriptPlayer>(movieHost, std::move(url), this);
    }
    // The content ends: the timeline leaves the registries; the tree goes with the content, untouched.
    ~Entry() override {
        if (ScriptThread* timeline = liveTimeline()) timeline->teardown();
    }

    [[nodiscard]] ScriptPlayer& movie() const { return *movie_; }
    [[nodiscard]] double jpegDeblocking() const override {
        return held_.loader != nullptr ? held_.loader->deblockingFilter() : 0;
    }
    [[nodiscard]] SObject* root() const {
        ScriptThread* timeline = liveTimeline();
        return timeline != nullptr ? timeline->rootObject() : nullptr;
    }
    [[nodiscard]] bool retired() const { return retired_; }
    // Retired because its movie was unloaded (released, damaged, or its timeline torn down), not
    // because the collector took its Loader or timeline: the movie's code may run on then, through its
    // classes that live in a domain or an object script keeps, and the loads it starts are its own.
    [[nodiscard]] bool unloaded() const { return unloaded_; }
    // Whether this load's Loader, while it lives, sits in the tree under root (a load some movie's
    // content started under its own root). A live Loader keeps its node, which keeps its ancestors.
    [[nodiscard]] bool loaderSitsUnder(const SObject& root) const {
        return liveLoader() != nullptr && services_.stageRoot != nullptr &&
               isSelfOrAncestor(root, *services_.stageRoot);
    }
    // The entry of the loaded movie whose code asked for this load, or null.
    [[nodiscard]] const Entry* requestedBy() const { return requestedBy_; }
    void setRequestedBy(const Entry* entry) { requestedBy_ = entry; }
    [[nodiscard]] bool releasePending() const { return releasePending_; }
    [[nodiscard]] bool hasPendingWork() const { return awaitingInit_; }
    [[nodiscard]] vexcore::LoaderObject* liveLoader() const {
        return static_cast<vexcore::LoaderObject*>(held_.loaderRef != nullptr ? held_.loaderRef->get() : nullptr);
    }
    // A timeline was made and is gone: the collector took it (with its root clip and the tree it sat
    // in), or it ended with its root clip's node (torn down with a clip that held the Loader), placed
    // or not: its root can no more be constructed, nor its Loader get its init.
    [[nodiscard]] bool timelineGone() const {
        if (held_.timelineRef == nullptr) return false;
        const ScriptThread* timeline = liveTimeline();
        return timeline == nullptr || timeline->isTornDown();
    }
    // The timeline ended while it lives: torn down with its root clip's node, not collected.
    [[nodiscard]] bool timelineTornDown() const {
        const ScriptThread* timeline = liveTimeline();
        return timeline != nullptr && timeline->isTornDown();
    }

    // Once the root clip is placed, its node keeps the timeline: the entry's hold goes.
    void releasePlacedTimeline() {
        if (held_.timeline != nullptr && held_.timeline->rootObject() != nullptr) held_.timeline = nullptr;
    }

    // The Loader's content is constructed (a movie's root has its script object, an image is ready):
    // the Loader gets its init, and the entry stops keeping it alive. The root of a movie of the first
    // script generation, which no class of its own constructs, stands as an inert VEX1Movie.
    void deliverInit(PlayerVmCore& core) {
        if (!awaitingInit_ || held_.loader == nullptr) return;
        vexcore::ScriptObject* content = nullptr;
        if (movie_->contentKind() == ContentKind::Movie) {
            SObject* node = root();
            if (node == nullptr) return;
            if (node->scriptObject() == nullptr && !movie_->isScriptVersion3()) {
                (void)vexcore::VEX1MovieObject::createForNode(core, *node);
            }
            if (node->scriptObject() == nullptr) return;
            content = static_cast<vexcore::ScriptObject*>(node->scriptObject());
        }
        awaitingInit_ = false;
        vexcore::LoaderObject* loader = held_.loader;
        held_.loader = nullptr;
        (void)loader->onInit(content);
    }

    // Stops the timeline and takes the root out of the Loader; the movie stays (see above).
    void retire(PlayerVmCore& core, bool unloaded) {
        if (retired_) return;
        retired_ = true;
        unloaded_ = unloaded;
        awaitingInit_ = false;
        held_.loader = nullptr;
        if (ScriptThread* timeline = liveTimeline()) timeline->teardownAndLeaveStage();
        held_.timeline = nullptr;
        held_.timelineRef = nullptr;
        core.retireMovie(*movie_);
    }

    // ---- MovieLoader ------------------------------------------------------------------------------------------
    void dispatchIoError(int32_t errorId, std::string_view text) override {
        vexcore::LoaderObject* loader = held_.loader;
        awaitingInit_ = false;
        held_.loader = nullptr;
        if (loader != nullptr) loader->onLoadError(errorId, text);
    }
    void loadCompleted() override {
        // A movie gets its sandbox and its timeline now: its root clip is placed under the Loader at the
        // next frame. A refused movie stops here and goes with the Loader's content; a released one
        // plays no more.
        if (retired_) return;
        if (movie_->contentKind() == ContentKind::Movie && held_.timelineRef == nullptr) {
            if (services_.scripts != nullptr) {
                if (const int32_t refusal = services_.scripts->admitMovie(*movie_, &requester_)) {
                    refuse(refusal);
                    return;
                }
                // Its code defines its names in the domain the load named.
                if (held_.loader != nullptr) held_.loader->nameMovieDomain(*movie_);
                (void)services_.scripts->codeSinkFor(*movie_);
            }
            pelgc::GC& gc = services_.host.gc();
            held_.timeline = new (&gc) ScriptThread(services_, *movie_, 0);
            held_.timelineRef = gc.getWeakRef(held_.timeline);
        }
        awaitingInit_ = true;
        if (held_.loader != nullptr) held_.loader->onComplete();
    }
    void unloadDamagedMovie(ScriptPlayer& /*movie*/) override { releasePending_ = true; }

private:
    // The Loader also keeps a count while held: the script that started the load may keep no reference
    // to it, and a reap frees what only a root reaches.
    struct Held {
        ScriptThread* timeline = nullptr;
        pelgc::GCWeakRef* timelineRef = nullptr;
        pelgc::HeldRef<vexcore::LoaderObject> loader;
        pelgc::GCWeakRef* loaderRef = nullptr;
    };

    [[nodiscard]] ScriptThread* liveTimeline() const {
        return static_cast<ScriptThread*>(held_.timelineRef != nullptr ? held_.timelineRef->get() : nullptr);
    }

    // The security error of a refused sandbox goes to the Loader, naming the requester and the movie.
    void refuse(int32_t errorId) {
        vexcore::LoaderObject* loader = held_.loader;
        awaitingInit_ = false;
        held_.loader = nullptr;
        if (loader != nullptr) loader->onLoadRefused(errorId, requester_.urlResolution().url.c_str(), movie_->url());
    }

    TimelineServices services_;
    const SecurityContext& requester_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<ScriptPlayer> movie_;
    const Entry* requestedBy_ = nullptr;
    bool awaitingInit_ = false;
    bool retired_ = false;
    bool unloaded_ = false;
    bool releasePending_ = false;
};

LoaderMovies::LoaderMovies(pelgc::GC& gc, MovieHost& movieHost, const TimelineServices& services)
    : gc_(gc), movieHost_(movieHost), services_(services) {}

LoaderMovies::~LoaderMovies() = default;

ScriptPlayer& LoaderMovies::create(PlayerVmCore& core, vexcore::LoaderObject& loader, SObject& loaderNode,
                                   std::string url, const SecurityContext& requester,
                                   const ScriptPlayer* requestingMovie) {
    // Entries stay until the content ends, so the requesting one can be named by its address.
    const Entry* requestedBy = requestingMovie != nullptr ? find(*requestingMovie) : nullptr;
    entries_.push_back(
        std::make_unique<Entry>(gc_, movieHost_, services_, loader, loaderNode, std::move(url), requester));
    Entry& entry = *entries_.back();
    entry.setRequestedBy(requestedBy);
    // Code of a movie that was unloaded starts nothing its listeners would hear of.
    if (requestedBy != nullptr && requestedBy->unloaded()) entry.retire(core, true);
    return entry.movie();
}

bool LoaderMovies::refused(const ScriptPlayer& movie) const {
    const Entry* entry = find(movie);
    return entry != nullptr && entry->retired();
}

LoaderMovies::Entry* LoaderMovies::find(const ScriptPlayer& movie) const {
    for (const auto& entry : entries_) {
        if (&entry->movie() == &movie) return entry.get();
    }
    return nullptr;
}

void LoaderMovies::release(PlayerVmCore& core, ScriptPlayer& movie) {
    if (Entry* entry = find(movie)) retire(core, *entry, true);
}

void LoaderMovies::retire(PlayerVmCore& core, Entry& entry, bool unloaded) {
    if (entry.retired()) return;
    SObject* root = entry.root();
    entry.retire(core, unloaded);
    // The movie stays for the nodes script holds; what the player keeps for its content goes.
    movieHost_.movieContentGone(entry.movie());
    // The loads under its root go with it, torn down with its tree, and so do the loads an unloaded
    // movie's code started: their entries would keep the released movie's objects alive and deliver
    // its listeners their events.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& nested = *entries_[i];
        if (nested.retired()) continue;
        const bool startedByUnloaded = unloaded && nested.requestedBy() == &entry;
        if (startedByUnloaded || (root != nullptr && nested.loaderSitsUnder(*root))) retire(core, nested, true);
    }
}

SObject* LoaderMovies::rootOf(const ScriptPlayer& movie) const {
    const Entry* entry = find(movie);
    return entry != nullptr ? entry->root() : nullptr;
}

void LoaderMovies::deliverPendingInits(PlayerVmCore& core) {
    // Damaged movies and the movies of collected Loaders or of collected or ended timelines are retired
    // first (only the damaged and the ended count as unloaded); placed roots keep their timelines from
    // then on. Index-based: a root that leaves its Loader tells its listeners, which may load again,
    // adding entries.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        const bool unloaded = entry.releasePending() || entry.timelineTornDown();
        if (unloaded || entry.liveLoader() == nullptr || entry.timelineGone()) retire(core, entry, unloaded);
        entry.releasePlacedTimeline();
    }
    // Index-based: an init listener may load again, adding entries.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        if (entry->retired() || !entry->hasPendingWork()) continue;
        core.runEngineWork(std::nullopt, nullptr, entry->liveLoader(), [entry, &core] { entry->deliverInit(core); });
    }
}

}  // namespace lumio
