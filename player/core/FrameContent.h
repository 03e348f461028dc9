#pragma once

#include <cstdint>
#include <string>

#include "player/core/URLRequest.h"

namespace lumio {

// What the frame loop asks of the movies, timelines and stages a player runs: the root movie's rate and
// identity, the tag phase of every timeline, rendering of the stages and their caches. The timeline,
// display and renderer areas implement it for a player with content; until content is loaded (and in
// players that never load any) the player uses EmptyFrameContent: a root movie at the default rate
// with no timelines and no stages.
class FrameContent {
public:
    FrameContent() = default;
    virtual ~FrameContent() = default;
    FrameContent(const FrameContent&) = delete;
    FrameContent& operator=(const FrameContent&) = delete;

    // ---- The root movie ------------------------------------------------------------------------------
    [[nodiscard]] virtual double frameRate() const = 0;
    // Milliseconds per frame (1000 / frameRate).
    [[nodiscard]] virtual double frameInterval() const = 0;
    // The content version (the root movie's file version).
    [[nodiscard]] virtual int32_t contentVersion() const = 0;
    // True for content of the current script generation.
    [[nodiscard]] virtual bool isScriptVersion3() const = 0;
    [[nodiscard]] virtual std::string rootUrl() const = 0;
    [[nodiscard]] virtual int32_t stageWidth() const = 0;
    [[nodiscard]] virtual int32_t stageHeight() const = 0;
    // The frame the root timeline shows.
    [[nodiscard]] virtual int32_t rootCurrentFrame() const = 0;
    // Moves the root timeline to a frame (0 the first); nothing without a root timeline.
    virtual void gotoRootFrame(int32_t frame) { (void)frame; }

    // ---- The frame -------------------------------------------------------------------------------------
    // Advances every timeline by one frame (the tag phase).
    virtual void advanceTimelines() = 0;
    // After the legacy runtime's action step of the frame, before the VM's queued actions run: clips
    // kept in the tree until their unload ran leave it.
    virtual void releaseUnloadedNodes() {}
    // False while the main stage's display context is in its busy drawing state: an inactive player
    // then leaves its frame out.
    [[nodiscard]] virtual bool mainStageCanDraw() const = 0;
    [[nodiscard]] virtual bool usesGpuRendering() const = 0;
    // Renders every stage that has a view whose window is not hidden, in stage order.
    virtual void renderStages() = 0;
    // Drops the stages', bitmap and GPU caches (memory pressure).
    virtual void purgeCaches() = 0;

    // ---- Levels above the root movie -------------------------------------------------------------------
    // Starts loading the request's movie into level (above 0), replacing what the level shows; false
    // when the content keeps no levels or refuses this one.
    virtual bool loadLevel(int32_t level, const URLRequest& request) { return (void)level, (void)request, false; }
    // Takes the level's movie off the stage; nothing for a level not shown.
    virtual void unloadLevel(int32_t level) { (void)level; }
    // Takes every level above the root movie off the stage (the content is reset).
    virtual void unloadLevels() {}
};

// The content of a player without a movie.
class EmptyFrameContent final : public FrameContent {
public:
    static constexpr double kDefaultFrameRate = 24.0;

    [[nodiscard]] double frameRate() const override { return kDefaultFrameRate; }
    [[nodiscard]] double frameInterval() const override { return 1000.0 / kDefaultFrameRate; }
    [[nodiscard]] int32_t contentVersion() const override { return 0; }
    [[nodiscard]] bool isScriptVersion3() const override { return true; }
    [[nodiscard]] std::string rootUrl() const override { return {}; }
    [[nodiscard]] int32_t stageWidth() const override { return 0; }
    [[nodiscard]] int32_t stageHeight() const override { return 0; }
    [[nodiscard]] int32_t rootCurrentFrame() const override { return 0; }
    void advanceTimelines() override {}
    [[nodiscard]] bool mainStageCanDraw() const override { return true; }
    [[nodiscard]] bool usesGpuRendering() const override { return false; }
    void renderStages() override {}
    void purgeCaches() override {}
};

}  // namespace lumio
