#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/list/FrameRebuild.h"
#include "display/list/NodeHost.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/GCRoot.h"
#include "player/core/FrameContent.h"
#include "player/movie/CorePlayerMovieHost.h"
#include "player/movie/FieldEngineSink.h"
#include "player/movie/LegacyPlacementSink.h"
#include "player/movie/TimelineEndSink.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/UnloadParking.h"
#include "player/movie/video/MovieVideoDecoding.h"

namespace lumio {

class CorePlayer;
class DisplayList;
class ImportLibraries;
class ImportLibraryFeeds;
class ClipLoadObserver;
class ClipMovies;
class SoundMovies;
class LevelMovies;
class LoaderMovies;
class NodeDisplayAccess;
class PlayerTimelineScripts;
class PlayerVmCore;
class ScriptPlayer;

// A player's root movie and what plays it: the movie, the timeline of its root clip under the stage
// root, the display tree's host, and the VM's side of the movie's scripts. The frame loop drives it as
// the player's content. Made and used inside the player's heap.
class PlayerMovieContent final : public FrameContent, public NodeHost, private TelemetryTagSink,
                                 private DebuggerTagSink, private ScriptLimitsSink, private FieldEngineSink,
                                 private LegacyPlacementSink, private TimelineEndSink {
public:
    // The content of player for the movie at url; without a VM core the movie plays without scripts.
    PlayerMovieContent(CorePlayer& player, PlayerVmCore* vm, std::string url);
    ~PlayerMovieContent() override;

    // One chunk of the root movie; playback starts once its first frame is complete.
    void pushData(const uint8_t* data, int32_t length);
    // The root movie's stream ended.
    void streamDone(bool success);

    [[nodiscard]] ScriptPlayer& rootMovie() const { return *movie_; }
    [[nodiscard]] ScriptThread& rootTimeline() const { return *held_.timeline; }
    // The root timeline, null while the root movie has none.
    [[nodiscard]] ScriptThread* loadedRootTimeline() const { return held_.timeline; }
    [[nodiscard]] SObject& stageRoot() const { return *held_.stageRoot; }
    [[nodiscard]] const CorePlayerMovieHost& movieHost() const { return movieHost_; }
    // The movies that Loaders load into this content.
    [[nodiscard]] LoaderMovies& loaderMovies() { return *loaderMovies_; }
    // The movies shown in the levels above the root movie.
    [[nodiscard]] LevelMovies& levelMovies() { return *levels_; }
    // The movies and images loaded into clips of this content.
    [[nodiscard]] ClipMovies& clipMovies() { return *clipMovies_; }
    // The sounds scripts load, each in an internal timeline.
    [[nodiscard]] SoundMovies& soundMovies() { return *soundMovies_; }
    // The registries of the content's timelines: the queued legacy actions and the running contexts.
    [[nodiscard]] TimelineRegistry& timelineRegistry() { return registry_; }
    // The display list of the view that shows the stage (null when it goes): render listeners of
    // objects on the stage join its rendering pass.
    void setStageDisplayList(DisplayList* displayList);
    // The mixer the timelines' sounds play through, for this content's life (loads made later use it).
    void setSoundMixer(std::unique_ptr<SoundMixer> mixer);
    // The reader of MPEG audio frame headers the movies' sound loads use.
    void setMpegFrameReader(MpegFrameReader reader);
    // What decodes the movies' embedded video, for this content's life.
    void setVideoDecoding(std::unique_ptr<MovieVideoDecoding> videos);

    // ---- FrameContent ----------------------------------------------------------------------------------
    [[nodiscard]] double frameRate() const override;
    [[nodiscard]] double frameInterval() const override;
    [[nodiscard]] int32_t contentVersion() const override;
    [[nodiscard]] bool isScriptVersion3() const override;
    [[nodiscard]] std::string rootUrl() const override;
    [[nodiscard]] int32_t stageWidth() const override;
    [[nodiscard]] int32_t stageHeight() const override;
    [[nodiscard]] SRECT stageFrame() const override;
    [[nodiscard]] int32_t rootCurrentFrame() const override;
    void gotoRootFrame(int32_t frame) override;
    void advanceTimelines() override;
    void releaseUnloadedNodes() override;
    [[nodiscard]] bool mainStageCanDraw() const override { return true; }
    [[nodiscard]] bool usesGpuRendering() const override { return false; }
    // The player's stages, through the views that show them.
    void renderStages() override;
    void purgeCaches() override {}
    // Relative URLs resolve against the root movie's URL; the load reports to the observer waiting for
    // the level and URL, when one is.
    bool loadLevel(int32_t level, const URLRequest& request) override;
    // The next load of url into the level that has no observer yet reports to observer: the waits
    // for a level are served in the order they were made, as the player takes the requests.
    void watchLevelLoad(int32_t level, std::string url, std::unique_ptr<ClipLoadObserver> observer);
    void unloadLevel(int32_t level) override;
    void unloadLevels() override;

    // ---- NodeHost --------------------------------------------------------------------------------------
    [[nodiscard]] pelgc::GC& gc() override;
    [[nodiscard]] SObjectAuxiliaryData& sharedAuxiliaryData() override { return *held_.sharedAuxiliary; }
    [[nodiscard]] bool isOnStage(const SObject& node) override;
    // "added" and "removed" bubble; the stage events do not.
    void dispatchTreeEvent(SObject& node, TreeEvent event) override;
    [[nodiscard]] bool isAborting() override;
    [[noreturn]] void throwError(PlayerError error) override;
    void requestShutdown() override;
    [[nodiscard]] bool parksForUnload(SObject& node) override { return parking_.parks(node); }
    void invalidateDrawnBounds(const SRECT& deviceBounds) override {
        if (drawnAreaSink_) drawnAreaSink_(deviceBounds);
    }
    // Where the device rectangles removed nodes drew go: the stage window that shows the tree (none
    // clears it).
    void setDrawnAreaSink(std::function<void(const SRECT&)> sink) { drawnAreaSink_ = std::move(sink); }
    void noteCachedContent() override {
        hasCachedContent_ = true;
        if (cachedContentSink_) cachedContentSink_();
    }
    // Who hears that a node got a cache target: the stage window that shows the tree (none clears it).
    // A window bound after a node got one hears it at once.
    void setCachedContentSink(std::function<void()> sink) {
        cachedContentSink_ = std::move(sink);
        if (hasCachedContent_ && cachedContentSink_) cachedContentSink_();
    }

private:
    // After a chunk of the root movie, or at its stream's end: playback starts once a frame is complete.
    void startOnFirstFrame();
    // The root movie's tag asks the player's telemetry for detailed metrics; a child movie's is refused.
    void telemetryTagRead(const ScriptPlayer& movie, const uint8_t* digest) override;
    void debuggerTagRead(const ScriptPlayer& movie, std::string_view password) override;
    // A movie's script limits, of either script generation: the player's legacy recursion limit (the
    // legacy runtime's now, when it is made) and the player's script time-out.
    void scriptLimitsRead(uint16_t recursionLimit, uint16_t timeoutSeconds) override;
    // FieldEngineSink: a legacy movie's field gets an engine of its own.
    void editTextPlaced(SObject& node) override;
    // LegacyPlacementSink: the player's legacy runtime, once it exists, gives a placed clip its class
    // and takes the clip events of its life.
    void legacyClipPlaced(ScriptThread& clip) override;
    bool legacyClipEvent(ScriptThread& clip, uint32_t event) override;
    // TimelineEndSink: the legacy runtime's object of an ending timeline lets it go, so that no object
    // keeps a timeline that is gone.
    void timelineEnding(ScriptThread& timeline) override;
    // The collected objects the content holds, kept alive by its root.
    struct Held {
        SObject* stageRoot = nullptr;
        SObjectAuxiliaryData* sharedAuxiliary = nullptr;
        ScriptThread* timeline = nullptr;
    };

    CorePlayer& player_;
    PlayerVmCore* vm_;
    CorePlayerMovieHost movieHost_;
    Held held_;
    pelgc::GCRoot root_;
    TimelineRegistry registry_;
    UnloadParking parking_{registry_};
    FrameRebuild rebuild_;
    std::unique_ptr<PlayerTimelineScripts> scripts_;
    // Reset by the destructor once every timeline is torn down, before the movies go.
    std::unique_ptr<SoundMixer> sounds_;
    std::unique_ptr<MovieVideoDecoding> videos_;
    // The import libraries outlive every movie whose characters point into them; their streams go
    // first.
    std::unique_ptr<ImportLibraries> imports_;
    std::unique_ptr<ImportLibraryFeeds> importFeeds_;
    TimelineServices services_;
    std::unique_ptr<ScriptPlayer> movie_;
    std::function<void(const SRECT&)> drawnAreaSink_;
    std::function<void()> cachedContentSink_;
    bool hasCachedContent_ = false;
    // The event model's view of the tree, installed on the VM core while the content lives.
    std::unique_ptr<NodeDisplayAccess> display_;
    // Last, so that they go first, after the destructor tore every timeline down.
    std::unique_ptr<LevelMovies> levels_;
    std::unique_ptr<LoaderMovies> loaderMovies_;
    std::unique_ptr<ClipMovies> clipMovies_;
    // An observer waiting for a level's load of the URL.
    struct LevelWatch {
        int32_t level = 0;
        std::string url;
        std::unique_ptr<ClipLoadObserver> observer;
    };
    // The waits in the order they were made.
    std::vector<LevelWatch> levelWatches_;
    std::unique_ptr<SoundMovies> soundMovies_;
};

}  // namespace lumio
