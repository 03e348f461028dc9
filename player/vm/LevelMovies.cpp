#include "player/vm/LevelMovies.h"

#include <algorithm>

#include "display/list/ChildList.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TimelineScriptHost.h"
#include "player/vm/URLStreamProvider.h"

namespace lumio {

// One level: its movie, the stream that feeds it while a load runs, and, rooted, the timeline that
// plays it once the movie is complete. The level is the movie's loader: a damaged level movie stops
// and leaves the stage at the next load or unload, and other levels play on.
class LevelMovies::Level final : public MovieLoader, public UrlStreamClient {
public:
    Level(CorePlayer& player, MovieHost& movieHost, TimelineServices& services, int32_t level, std::string url)
        : player_(player), services_(services), number_(level), root_(&player.heap(), &held_, sizeof(held_)) {
        movie_ = std::make_unique<ScriptPlayer>(movieHost, std::move(url), this);
    }
    ~Level() override {
        stopStream();
        if (held_.timeline != nullptr) held_.timeline->teardown();
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    [[nodiscard]] int32_t number() const { return number_; }
    [[nodiscard]] ScriptPlayer& movie() const { return *movie_; }
    [[nodiscard]] SObject* root() const { return held_.timeline != nullptr ? held_.timeline->rootObject() : nullptr; }

    void startStream(LocalUrlTarget target) {
        stopStream();
        streamId_ = URLStreamProvider::start(player_, std::move(target), *this);
    }

    // The level shows nothing any more: its stream stops, its timeline goes and its root leaves the
    // stage. With replace the movie is emptied for a new load.
    void empty(bool replace) {
        stopStream();
        if (held_.timeline != nullptr) {
            SObject* node = held_.timeline->rootObject();
            held_.timeline->teardown();
            held_.timeline = nullptr;
            if (node != nullptr && node->parent() == services_.stageRoot) ChildList::removeChild(*node, true);
        }
        if (replace) movie_->reset();
    }

    // ---- MovieLoader ------------------------------------------------------------------------------------------
    // A level has no loader object to tell: a failed load leaves the level empty.
    void dispatchIoError(int32_t /*errorId*/, std::string_view /*text*/) override {}
    void loadCompleted() override {
        // The root clip is placed under the stage at the level's depth at the next frame.
        if (movie_->contentKind() != ContentKind::Movie || held_.timeline != nullptr) return;
        if (services_.scripts != nullptr) (void)services_.scripts->codeSinkFor(*movie_);
        held_.timeline = new (&services_.host.gc()) ScriptThread(services_, *movie_, number_);
    }
    void unloadDamagedMovie(ScriptPlayer& /*movie*/) override {}

    // ---- UrlStreamClient --------------------------------------------------------------------------------------
    void onStreamOpen() override { movie_->streamOpened(); }
    void onStreamLength(int64_t length) override {
        movie_->setExpectedLength(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
    }
    void onStreamData(std::span<const uint8_t> bytes) override {
        movie_->pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    }
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override {
        streamId_ = 0;
        movie_->streamDone(true);
    }
    void onStreamError() override {
        streamId_ = 0;
        movie_->streamDone(false);
    }

private:
    struct Held {
        ScriptThread* timeline = nullptr;
    };

    void stopStream() {
        if (streamId_ == 0) return;
        URLStreamProvider::release(player_.globals().asyncManager(), streamId_);
        streamId_ = 0;
    }

    CorePlayer& player_;
    TimelineServices& services_;
    int32_t number_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<ScriptPlayer> movie_;
    int64_t streamId_ = 0;
};

LevelMovies::LevelMovies(CorePlayer& player, MovieHost& movieHost, TimelineServices& services)
    : player_(player), movieHost_(movieHost), services_(services) {}

LevelMovies::~LevelMovies() = default;

LevelMovies::Level* LevelMovies::findLevel(int32_t level) const {
    for (const auto& listed : levels_) {
        if (listed->number() == level) return listed.get();
    }
    return nullptr;
}

ScriptPlayer* LevelMovies::getOrCreateLevel(int32_t level, std::string url, bool force) {
    if (level <= 0 || (level >= CorePlayer::kFirstRefusedLevel && !force)) return nullptr;
    if (Level* listed = findLevel(level)) {
        listed->empty(true);
        return &listed->movie();
    }
    levels_.insert(levels_.begin(), std::make_unique<Level>(player_, movieHost_, services_, level, std::move(url)));
    return &levels_.front()->movie();
}

bool LevelMovies::load(int32_t level, LocalUrlTarget target) {
    if (getOrCreateLevel(level, target.url, false) == nullptr) return false;
    findLevel(level)->startStream(std::move(target));
    return true;
}

void LevelMovies::unload(int32_t level) {
    const auto at = std::find_if(levels_.begin(), levels_.end(), [level](const auto& listed) { return listed->number() == level; });
    if (at == levels_.end()) return;
    (*at)->empty(false);
    unloaded_.push_back(std::move(*at));
    levels_.erase(at);
}

ScriptPlayer* LevelMovies::find(int32_t level) const {
    const Level* listed = findLevel(level);
    return listed != nullptr ? &listed->movie() : nullptr;
}

std::vector<int32_t> LevelMovies::listOrder() const {
    std::vector<int32_t> numbers;
    numbers.reserve(levels_.size());
    for (const auto& listed : levels_) numbers.push_back(listed->number());
    return numbers;
}

SObject* LevelMovies::rootOf(int32_t level) const {
    const Level* listed = findLevel(level);
    return listed != nullptr ? listed->root() : nullptr;
}

}  // namespace lumio
