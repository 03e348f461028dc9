#include "api/display/ClipMovies.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "display/list/ChildList.h"
#include "display/list/NodeCacheTarget.h"
#include "display/list/NodeHost.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ClipActions.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TimelineScriptHost.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/MovieUrlFeed.h"

namespace lumio {

namespace {

// Whether the loaded content is shown by a timeline: a movie or an image (which the loader wraps in a
// movie); a sound is not.
bool showsTimeline(ContentKind kind) {
    return kind != ContentKind::Unknown && kind != ContentKind::Mp3 && kind != ContentKind::StreamedMp3;
}

// From this content version a clip's blend mode, cache-as-bitmap setting and filters stay with its
// place when a movie replaces it.
constexpr int32_t kFirstVersionKeepingRendering = 9;

// The placement of the node that takes the clip's place: the clip's depth, name, matrix, colour
// transform, visibility, ratio and clip depth, and with keepsRendering its blend mode, for the movie's
// root character.
PlacementRecord placementTaking(const SObject& clip, CharacterRecord& root, bool keepsRendering) {
    PlacementRecord record;
    record.character = {&root, static_cast<int32_t>(root.kind), false};
    record.depth = clip.depth;
    record.matrix = clip.matrix;
    record.name = clip.name;
    const SObjectAuxiliaryData& auxiliary = clip.auxiliary();
    record.colorTransform = auxiliary.colorTransform;
    record.ratio = auxiliary.ratio;
    if (keepsRendering) record.blendMode = auxiliary.blendMode;
    if (auxiliary.clipDepth != 0) {
        record.set(PlaceFlag::HasClipDepth);
        record.clipDepth = auxiliary.clipDepth;
    }
    record.set(PlaceFlag::HasVisible);
    record.visible = clip.has(SObjectFlag::Visible) ? 1 : 0;
    return record;
}

// What of the clip's cache target the node taking its place keeps (read before the clip's removal
// tears its state down): its cache-as-bitmap setting and its filters, which both nodes share.
struct KeptCacheSettings {
    bool cacheAsBitmap = false;
    std::shared_ptr<const NodeFilterList> filters;

    explicit KeptCacheSettings(SObject& clip) {
        const NodeRenderingState* from = nodeCacheTargetIfAny(clip);
        if (from == nullptr) return;
        cacheAsBitmap = (from->cacheReasons & kCacheReasonCacheAsBitmap) != 0;
        if (from->hasFilters()) filters = from->filters;
    }
    void applyTo(SObject& node) const {
        if (cacheAsBitmap) (void)setNodeCacheReason(node, kCacheReasonCacheAsBitmap, true);
        if (filters != nullptr) setNodeFilters(node, filters);
    }
};

}  // namespace

// One load into a clip: its movie, the stream feeding it, and, rooted, the node that took the clip's
// place and the timeline that drives it once the movie is complete. The entry is the movie's loader;
// its watch turns the stream's reports into the observer's.
class ClipMovies::Entry final : public MovieLoader {
public:
    Entry(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services, SObject& parent, std::string url,
          std::unique_ptr<ClipLoadObserver> observer)
        : player_(player),
          services_(services),
          root_(&player.heap(), &held_, sizeof(held_)),
          watch_(std::move(observer), [this] { return held_.node; }) {
        held_.parent = &parent;
        services_.stageRoot = &parent;
        movie_ = std::make_unique<ScriptPlayer>(movieHost, std::move(url), this);
    }
    ~Entry() override {
        feed_.reset();
        if (held_.timeline != nullptr) held_.timeline->teardown();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    [[nodiscard]] ScriptPlayer& movie() const { return *movie_; }
    [[nodiscard]] SObject* node() const { return held_.node; }

    // The clip leaves its parent and the movie's node takes its place; false when the placement is
    // refused: the clip stays when the movie has no root record to place, and is gone with nothing in
    // its place when the parent refuses the movie's node. A clip an earlier load put in place hands on the clip actions that
    // load was given: its timeline may have ended with a refused or damaged movie.
    bool replace(SObject& clip, const Entry* earlier, bool loads) {
        CharacterDictionary& dictionary = movie_->dictionary();
        CharacterRecord* root = dictionary.create(ScriptThread::kTimelineRootId);
        if (root == nullptr) return false;
        root->kind = CharacterKind::LoadedMovieRoot;
        // The placeholder of a load stands where the clip stood: it has the clip's bounds until the movie
        // shows; an unload leaves an empty clip.
        if (loads) root->bounds = node_geometry::localBounds(clip);
        const bool keepsRendering = player_.contentVersion() >= kFirstVersionKeepingRendering;
        const PlacementRecord record = placementTaking(clip, *root, keepsRendering);
        const KeptCacheSettings cacheSettings(clip);
        const KeptClipActions clipActions = earlier != nullptr ? earlier->clipActions_ : KeptClipActions(clip);
        (void)Placement::removePlacedObject(clip);
        held_.node = Placement::placeObject(held_.parent, record, services_.host);
        if (held_.node == nullptr) return false;
        if (keepsRendering) cacheSettings.applyTo(*held_.node);
        // The movie's timeline drives the node from now on (scripts find the loaded clip at once), and
        // plays once the whole movie arrived; it answers the clip events the clip's placements gave it.
        held_.timeline = new (&services_.host.gc()) ScriptThread(services_, *movie_, *held_.node);
        held_.timeline->takeReplacedClipActions(clipActions.actions, clipActions.version);
        clipActions_ = clipActions;
        return true;
    }
    void start(LocalUrlTarget target, const SecurityContext* requester) {
        feed_ = std::make_unique<MovieUrlFeed>(player_, *movie_, std::move(target), &watch_, requester);
    }
    // A newer load took the node's place: the stream stops and the observer hears its end.
    void supersede() {
        feed_.reset();
        watch_.abandon();
    }

    // The observer hears initialized once the movie's timeline played its first frame.
    void deliverInit() {
        if (held_.timeline != nullptr && held_.timeline->currentFrame() >= 0) watch_.movieStarted();
    }
    // Whether the entry still shows its movie on its node.
    [[nodiscard]] bool live() const { return held_.node != nullptr && held_.node->parent() != nullptr; }

    // ---- MovieLoader ------------------------------------------------------------------------------------------
    void dispatchIoError(int32_t /*errorId*/, std::string_view /*text*/) override { markFailed(); }
    // The load event goes once the whole movie is in and admitted: a movie refused never queues its clip's
    // load work (its timeline plays only once complete anyway).
    void loadCompleted() override {
        if (held_.timeline == nullptr) return;
        // Refused by its sandbox, no movie or image, or a movie shorter than its header says: the node
        // shows nothing and its timeline never plays.
        const bool whole = showsTimeline(movie_->contentKind()) && movie_->allBytesPresent();
        const bool admitted = whole && (services_.scripts == nullptr || services_.scripts->admitMovie(*movie_, nullptr) == 0);
        if (!admitted) {
            stopTimeline();
            return;
        }
        if (services_.scripts != nullptr) (void)services_.scripts->codeSinkFor(*movie_);
        held_.timeline->sendLoaderLoadEvent();
    }
    void unloadDamagedMovie(ScriptPlayer& /*movie*/) override { stopTimeline(); }

private:
    // The movie may not play: its timeline ends and the node is driven by its parent's again.
    void stopTimeline() {
        markFailed();
        if (held_.timeline == nullptr) return;
        held_.timeline->teardown();
        held_.timeline = nullptr;
        if (held_.node != nullptr) held_.node->setTimeline(held_.parent->timeline());
    }

    // The load ended without a movie: the observer hears it, and the node, empty for good, no longer
    // stands in the replaced clip's bounds.
    void markFailed() {
        watch_.markFailed();
        if (CharacterRecord* placeholder = movie_->dictionary().find(ScriptThread::kTimelineRootId)) {
            placeholder->bounds.setEmpty();
        }
    }

    // The clip actions of a legacy clip (none for a node no timeline of its own drives), read before the
    // clip's removal ends its timeline, over copies of their bytes (the clip's movie may go first), with the
    // version of the movie whose timeline drives the clip's parent (without one, of the clip's own movie).
    struct KeptClipActions {
        ClipActions actions;
        int32_t version = 0;

        KeptClipActions() = default;
        explicit KeptClipActions(SObject& clip) {
            const ScriptThread* timeline = timelineRootedAt(clip);
            if (timeline == nullptr || timeline->isScriptMovie()) return;
            actions = timeline->clipActions().withOwnBytes();
            const auto* placing = dynamic_cast<const ScriptThread*>(clip.parent()->timeline());
            version = (placing != nullptr ? placing : timeline)->movie().lmvVersion();
        }
    };

    struct Held {
        // The clip's parent, held while the movie's timeline may hand the node back to its timeline.
        SObject* parent = nullptr;
        SObject* node = nullptr;
        ScriptThread* timeline = nullptr;
    };

    CorePlayer& player_;
    TimelineServices services_;
    Held held_;
    pelgc::GCRoot root_;
    // The clip actions the replaced clip handed on.
    KeptClipActions clipActions_;
    ClipLoadWatch watch_;
    std::unique_ptr<ScriptPlayer> movie_;
    // Declared after the movie and the watch, so the stream stops before either goes.
    std::unique_ptr<MovieUrlFeed> feed_;
};

ClipMovies::ClipMovies(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services)
    : player_(player), movieHost_(movieHost), services_(services) {}

ClipMovies::~ClipMovies() = default;

ClipMovies::Entry* ClipMovies::replace(SObject& clip, std::string url, std::unique_ptr<ClipLoadObserver> observer) {
    SObject* parent = clip.parent();
    if (parent == nullptr) return nullptr;
    auto entry = std::make_unique<Entry>(player_, movieHost_, services_, *parent, std::move(url), std::move(observer));
    if (!entry->replace(clip, entryOf(clip), !entry->movie().url().empty())) return nullptr;
    Entry* added = entry.get();
    entries_.push_back(std::move(entry));
    // Earlier loads into the clip end here: their node left the stage. Indexes: the observers' script
    // may start other loads.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].get() != added && entries_[index]->node() == &clip) entries_[index]->supersede();
    }
    return added;
}

SObject* ClipMovies::load(SObject& clip, LocalUrlTarget target, std::unique_ptr<ClipLoadObserver> observer,
                          const SecurityContext* requester) {
    Entry* entry = replace(clip, target.url, std::move(observer));
    if (entry == nullptr) return nullptr;
    entry->start(std::move(target), requester);
    return entry->node();
}

SObject* ClipMovies::unload(SObject& clip) {
    Entry* entry = replace(clip, std::string(), nullptr);
    return entry != nullptr ? entry->node() : nullptr;
}

ClipMovies::Entry* ClipMovies::entryOf(const SObject& node) const {
    // The newest load of the node is its current one.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if ((*entry)->node() == &node) return entry->get();
    }
    return nullptr;
}

ScriptPlayer* ClipMovies::movieOf(const SObject& node) const {
    const Entry* entry = entryOf(node);
    return entry != nullptr ? &entry->movie() : nullptr;
}

void ClipMovies::deliverPendingInits() {
    // Indexes: an init may start another load.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index]->live()) entries_[index]->deliverInit();
    }
}

}  // namespace lumio
