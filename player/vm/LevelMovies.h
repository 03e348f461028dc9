#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/movie/ScriptThread.h"
#include "api/net/LocalUrlPaths.h"

namespace pelgc {
class GC;
}

namespace lumio {

class ClipLoadObserver;
class CorePlayer;
class MovieHost;
class ScriptPlayer;
class SObject;

// The movies a player shows above its root movie, one per level: each plays its own timeline, whose
// root clip sits under the stage at the depth of its level, so higher levels draw above lower ones.
// The list starts after the root movie (level 0, which the content holds) and a new level goes
// directly after the root, so the list is in reverse order of creation, not in level order. The
// content owns the levels; a level that is unloaded leaves the list and the stage at once, but its
// movie stays until the content ends, because nodes that script still holds may show its characters.
class LevelMovies {
public:
    LevelMovies(CorePlayer& player, MovieHost& movieHost, TimelineServices& services);
    ~LevelMovies();
    LevelMovies(const LevelMovies&) = delete;
    LevelMovies& operator=(const LevelMovies&) = delete;

    // The movie of level (above 0) for a new load of url: a listed level is emptied first (its stream
    // stops, the observer of a load still running hears its end, its timeline goes and its root leaves
    // the stage), takes url as its movie's URL and keeps
    // its place in the list; an unlisted one is made and listed directly after the root. Null for a
    // refused level (from CorePlayer::kFirstRefusedLevel up, unless forced).
    ScriptPlayer* getOrCreateLevel(int32_t level, std::string url, bool force);
    // getOrCreateLevel, then the level's bytes through a URL stream, reported to observer (which may be
    // null); false when the level was refused.
    bool load(int32_t level, LocalUrlTarget target, std::unique_ptr<ClipLoadObserver> observer = nullptr);
    // The loads whose movie played its first frame hear initialized; run once a frame, after the
    // timelines advanced.
    void deliverPendingInits();
    // Takes the level off the stage and out of the list; nothing happens for an unlisted level.
    void unload(int32_t level);

    [[nodiscard]] ScriptPlayer* find(int32_t level) const;
    // The level numbers after the root movie, in list order.
    [[nodiscard]] std::vector<int32_t> listOrder() const;
    // The root clip of the level's timeline, or null before its movie completed.
    [[nodiscard]] SObject* rootOf(int32_t level) const;

private:
    class Level;
    // The level's place in levels_, or levels_.size() when it is not listed.
    [[nodiscard]] std::size_t indexOf(int32_t level) const;
    [[nodiscard]] Level* findLevel(int32_t level) const;
    // The level for a new load of url, made or emptied as getOrCreateLevel says; null when refused.
    Level* levelFor(int32_t level, std::string url, bool force);

    CorePlayer& player_;
    MovieHost& movieHost_;
    TimelineServices& services_;
    // The listed levels in list order (the first follows the root movie).
    std::vector<std::unique_ptr<Level>> levels_;
    // Levels unloaded while this content lives: their movies stay for the nodes that show them.
    std::vector<std::unique_ptr<Level>> unloaded_;
};

}  // namespace lumio
