#include "api/display/SoundMovies.h"

#include <climits>
#include <string>
#include <utility>

#include "display/list/NodeHost.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/MovieUrlFeed.h"

namespace lumio {

namespace {

// The depth of an id's internal timeline: from the first level no load may name, up to the largest depth.
int32_t internalDepth(int32_t id) {
    constexpr int32_t kDepths = INT32_MAX - CorePlayer::kFirstRefusedLevel + 1;
    return CorePlayer::kFirstRefusedLevel + (id % kDepths + kDepths) % kDepths;
}

// Whether the loaded content is a sound a sound timeline plays; anything else (a movie, an image) is not.
bool isSound(ContentKind kind) { return kind == ContentKind::Mp3 || kind == ContentKind::StreamedMp3; }

}  // namespace

// One sound load: its movie, the stream feeding it and, rooted, the timeline that plays it.
class SoundMovies::Entry final : public UrlStreamClient {
public:
    Entry(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services, int32_t id, std::string url,
          bool streamed, std::unique_ptr<SoundLoadObserver> observer)
        : player_(player),
          services_(services),
          depth_(internalDepth(id)),
          streamed_(streamed),
          root_(&player.heap(), &held_, sizeof(held_)),
          observer_(std::move(observer)) {
        movie_ = std::make_unique<ScriptPlayer>(movieHost, std::move(url));
        movie_->setSoundLoad(streamed ? SoundLoad::Streamed : SoundLoad::Whole);
    }
    ~Entry() {
        feed_.reset();
        if (held_.timeline != nullptr) held_.timeline->teardownAndLeaveStage();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    void start(LocalUrlTarget target, const SecurityContext* requester) {
        // A streamed sound plays as it arrives.
        if (streamed_) makeTimeline();
        feed_ = std::make_unique<MovieUrlFeed>(player_, *movie_, std::move(target), this, requester);
    }
    [[nodiscard]] ScriptThread* timeline() const { return held_.timeline; }
    // Nothing more reaches the observer, and the sound stops.
    void stop() {
        stopped_ = true;
        feed_.reset();
        observer_.reset();
        stopTimeline();
    }

    // ---- UrlStreamClient (the feed's watcher) -----------------------------------------------------------------
    void onStreamOpen() override {}
    void onStreamLength(int64_t /*length*/) override {}
    void onStreamData(std::span<const uint8_t> bytes) override {
        if (!streamed_) {
            received_.insert(received_.end(), bytes.begin(), bytes.end());
        } else if (movie_->contentKind() != ContentKind::Unknown && !isSound(movie_->contentKind())) {
            // A streamed load of anything but a sound plays nothing.
            stopTimeline();
        } else if (observer_ != nullptr) {
            observer_->soundBytesArrived(bytes, false);
        }
    }
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override {
        const bool playable = movie_->status() == LoadStatus::Ok && isSound(movie_->contentKind());
        // A sound loaded whole gets its timeline now, which defines the sound at once; anything but a
        // sound has none.
        if (playable && !streamed_ && makeTimeline()) held_.timeline->advanceFrame(1, false);
        if (!playable) stopTimeline();
        end(playable);
    }
    void onStreamError() override { end(false); }

private:
    void stopTimeline() {
        if (held_.timeline != nullptr) held_.timeline->teardownAndLeaveStage();
        held_.timeline = nullptr;
    }
    bool makeTimeline() {
        if (held_.timeline == nullptr) {
            held_.timeline = new (&services_.host.gc()) ScriptThread(services_, *movie_, depth_);
        }
        return held_.timeline != nullptr;
    }
    void end(bool success) {
        std::unique_ptr<SoundLoadObserver> observer = std::move(observer_);
        std::vector<uint8_t> received = std::move(received_);
        received_.clear();
        if (observer == nullptr) return;
        if (success && !streamed_) observer->soundBytesArrived(received, true);
        // The sound's script may have started another load meanwhile, which stopped this one.
        if (!stopped_) observer->soundLoadEnded(success);
    }

    struct Held {
        ScriptThread* timeline = nullptr;
    };

    CorePlayer& player_;
    TimelineServices services_;
    const int32_t depth_;
    const bool streamed_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<SoundLoadObserver> observer_;
    std::vector<uint8_t> received_;
    bool stopped_ = false;
    std::unique_ptr<ScriptPlayer> movie_;
    // Declared after the movie, so the stream stops before the movie goes.
    std::unique_ptr<MovieUrlFeed> feed_;
};

SoundMovies::SoundMovies(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services)
    : player_(player), movieHost_(movieHost), services_(services) {}

SoundMovies::~SoundMovies() = default;

void SoundMovies::load(int32_t id, LocalUrlTarget target, bool streamed, std::unique_ptr<SoundLoadObserver> observer,
                       const SecurityContext* requester) {
    remove(id);
    auto entry = std::make_unique<Entry>(player_, movieHost_, services_, id, target.url, streamed, std::move(observer));
    Entry& started = *entry;
    entries_[id] = std::move(entry);
    started.start(std::move(target), requester);
}

ScriptThread* SoundMovies::timeline(int32_t id) const {
    const auto found = entries_.find(id);
    return found != entries_.end() ? found->second->timeline() : nullptr;
}

void SoundMovies::remove(int32_t id) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    // It may be reporting: it stops now and goes with the content.
    found->second->stop();
    removed_.push_back(std::move(found->second));
    entries_.erase(found);
}

}  // namespace lumio
