#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/movie/ScriptThread.h"
#include "api/display/ClipLoadWatch.h"
#include "api/net/LocalUrlPaths.h"

namespace lumio {

class CorePlayer;
class MovieHost;
class ScriptPlayer;
class SObject;
class SecurityContext;

// The movies and images loaded into clips of a player's content. A load replaces the clip: the clip
// leaves its parent, and a new node for the loaded movie takes its depth, name, matrix, colour
// transform, visibility, ratio and clip depth, and for content of version 9 on its blend mode,
// cache-as-bitmap setting and filters; once the movie is complete (and admitted by
// its sandbox) its root timeline drives that node, so the clip's children and timeline are the loaded
// movie's. A later load or an unload of the node stops its load, whose observer hears the end. The
// bytes come through the same movie loading the levels use. The content owns the loads;
// a loaded movie stays until the content ends, because nodes script holds may show its characters.
class ClipMovies {
public:
    ClipMovies(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services);
    ~ClipMovies();
    ClipMovies(const ClipMovies&) = delete;
    ClipMovies& operator=(const ClipMovies&) = delete;

    // Replaces clip (a node with a parent) by the node of a movie loaded from target for the requester's
    // context (which decides the redirects needing its sandbox), reporting to observer (which may be
    // null); answers the new node, or null when the clip has no parent.
    SObject* load(SObject& clip, LocalUrlTarget target, std::unique_ptr<ClipLoadObserver> observer,
                  const SecurityContext* requester);
    // Unloads what the clip shows: an empty movie's node takes its place, as a load that never
    // arrives; answers the new node, or null when the clip has no parent.
    SObject* unload(SObject& clip);
    // The movie loaded into the node (its current load), or null.
    [[nodiscard]] ScriptPlayer* movieOf(const SObject& node) const;
    // The completed loads whose movie played its first frame hear initialized; run once a frame,
    // after the timelines advanced.
    void deliverPendingInits();

private:
    class Entry;
    // A new entry whose node took the clip's place; null when the clip has no parent or the placement
    // was refused.
    Entry* replace(SObject& clip, std::string url, std::unique_ptr<ClipLoadObserver> observer);
    // The node's current load, or null.
    [[nodiscard]] Entry* entryOf(const SObject& node) const;

    CorePlayer& player_;
    MovieHost& movieHost_;
    const TimelineServices& services_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace lumio
