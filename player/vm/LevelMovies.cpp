#include "player/vm/LevelMovies.h"

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TimelineScriptHost.h"
#include "api/display/ClipLoadWatch.h"
#include "api/display/MovieUrlFeed.h"

namespace lumio {

// One level: its movie, the stream that feeds it while a load runs, and, rooted, the timeline that
// plays it once the movie is complete. The level is the movie's loader: a damaged level movie stops
// and leaves the stage at the next load or unload, and other levels play on.
class LevelMovies::Level final : public MovieLoader {
public:
    Level(CorePlayer& player, MovieHost& movieHost, TimelineServices& services, int32_t level, std::string url)
        : player_(player), services_(services), number_(level), root_(&player.heap(), &held_, sizeof(held_)) {
        movie_ = std::make_unique<ScriptPlayer>(movieHost, std::move(url), this);
    }
    ~Level() override {
        feed_.reset();
        if (held_.timeline != nullptr) held_.timeline->teardown();
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    [[nodiscard]] int32_t number() const { return number_; }
    [[nodiscard]] ScriptPlayer& movie() const { return *movie_; }
    [[nodiscard]] SObject* root() const { return held_.timeline != nullptr ? held_.timeline->rootObject() : nullptr; }

    void startStream(LocalUrlTarget target, std::unique_ptr<ClipLoadObserver> observer) {
        feed_.reset();
        watch_ = std::make_unique<ClipLoadWatch>(std::move(observer), [this] { return root(); });
        feed_ = std::make_unique<MovieUrlFeed>(player_, *movie_, std::move(target), watch_.get());
    }
    // The watch hears that the movie played its first frame.
    void deliverInit() {
        if (watch_ != nullptr && held_.timeline != nullptr && held_.timeline->currentFrame() >= 0) watch_->movieStarted();
    }

    // The level shows nothing any more: its stream stops, its timeline goes and its root leaves the
    // stage; a load still running tells its requester it ended. With replace the movie is emptied for a
    // new load.
    void empty(bool replace) {
        feed_.reset();
        const std::unique_ptr<ClipLoadWatch> watch = std::move(watch_);
        if (held_.timeline != nullptr) {
            held_.timeline->teardownAndLeaveStage();
            held_.timeline = nullptr;
        }
        if (replace) movie_->reset();
        if (watch != nullptr) watch->abandon();
    }

    // ---- MovieLoader ------------------------------------------------------------------------------------------
    // A level has no loader object to tell: a failed load leaves the level empty.
    void dispatchIoError(int32_t /*errorId*/, std::string_view /*text*/) override { markFailed(); }
    void loadCompleted() override {
        // The root clip is placed under the stage at the level's depth at the next frame.
        if (held_.timeline != nullptr) return;
        if (movie_->contentKind() != ContentKind::Movie) return markFailed();
        if (services_.scripts != nullptr) {
            // A movie refused a sandbox leaves the level empty.
            if (services_.scripts->admitMovie(*movie_, nullptr) != 0) return markFailed();
            (void)services_.scripts->codeSinkFor(*movie_);
        }
        // The level's timeline exists once the whole movie is in; it places the root clip at its first
        // frame and sends the load event to it at the next.
        held_.timeline = new (&services_.host.gc()) ScriptThread(services_, *movie_, number_);
    }
    void unloadDamagedMovie(ScriptPlayer& /*movie*/) override { markFailed(); }

private:
    void markFailed() {
        if (watch_ != nullptr) watch_->markFailed();
    }

    struct Held {
        ScriptThread* timeline = nullptr;
    };

    CorePlayer& player_;
    TimelineServices& services_;
    int32_t number_;
    Held held_;
    pelgc::GCRoot root_;
    std::unique_ptr<ScriptPlayer> movie_;
    // What the load's requester hears, while a load with one runs.
    std::unique_ptr<ClipLoadWatch> watch_;
    // Declared after the movie and the watch, so the stream stops before either goes.
    std::unique_ptr<MovieUrlFeed> feed_;
};

LevelMovies::LevelMovies(CorePlayer& player, MovieHost& movieHost, TimelineServices& services)
    : player_(player), movieHost_(movieHost), services_(services) {}

LevelMovies::~LevelMovies() = default;

std::size_t LevelMovies::indexOf(int32_t level) const {
    std::size_t index = 0;
    while (index < levels_.size() && levels_[index]->number() != level) ++index;
    return index;
}

LevelMovies::Level* LevelMovies::findLevel(int32_t level) const {
    const std::size_t index = indexOf(level);
    return index < levels_.size() ? levels_[index].get() : nullptr;
}

LevelMovies::Level* LevelMovies::levelFor(int32_t level, std::string url, bool force) {
    if (level <= 0 || (level >= CorePlayer::kFirstRefusedLevel && !force)) return nullptr;
    if (Level* listed = findLevel(level)) {
        listed->empty(true);
        listed->movie().setUrl(std::move(url));
        return listed;
    }
    levels_.insert(levels_.begin(), std::make_unique<Level>(player_, movieHost_, services_, level, std::move(url)));
    return levels_.front().get();
}

ScriptPlayer* LevelMovies::getOrCreateLevel(int32_t level, std::string url, bool force) {
    Level* listed = levelFor(level, std::move(url), force);
    return listed != nullptr ? &listed->movie() : nullptr;
}

bool LevelMovies::load(int32_t level, LocalUrlTarget target, std::unique_ptr<ClipLoadObserver> observer) {
    Level* listed = levelFor(level, target.url, false);
    if (listed == nullptr) return false;
    listed->startStream(std::move(target), std::move(observer));
    return true;
}

void LevelMovies::deliverPendingInits() {
    // Indexes: an init may load or unload levels.
    for (std::size_t index = 0; index < levels_.size(); ++index) levels_[index]->deliverInit();
}

void LevelMovies::unload(int32_t level) {
    const std::size_t index = indexOf(level);
    if (index == levels_.size()) return;
    levels_[index]->empty(false);
    // The movie stays for the nodes script holds, but what the player keeps for its content (its
    // interval timers) goes now.
    movieHost_.movieContentGone(levels_[index]->movie());
    unloaded_.push_back(std::move(levels_[index]));
    levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(index));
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
