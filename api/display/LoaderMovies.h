#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/movie/ScriptThread.h"

namespace pelgc {
class GC;
}

namespace vexcore {
class LoaderObject;
}

namespace lumio {

class MovieHost;
class PlayerVmCore;
class ScriptPlayer;
class SecurityContext;
class SObject;

// The movies Loaders load into a player's content, each with the timeline that plays it under its
// Loader's node. The content owns them, so that no timeline outlives the registries it is in; a Loader
// keeps its movie through the movie's handle and drops it with release. Every frame, before the
// timelines advance, the Loaders whose content was constructed get their init (and a complete that
// came first).
class LoaderMovies {
public:
    LoaderMovies(pelgc::GC& gc, MovieHost& movieHost, const TimelineServices& services);
    ~LoaderMovies();
    LoaderMovies(const LoaderMovies&) = delete;
    LoaderMovies& operator=(const LoaderMovies&) = delete;

    // A new movie at url for loader, whose root clip will be placed under loaderNode, asked for by
    // content of the requester's context, by the code of requestingMovie (null: no movie's). The
    // load's end (complete, failure or a sandbox refusal) is reported to the Loader while it lives. A
    // load the code of a movie loaded here asks for goes when that movie is unloaded, wherever its
    // Loader is: at once (refused) when that movie was unloaded already. A movie whose Loader was
    // merely collected keeps the loads of its code that lives on.
    ScriptPlayer& create(PlayerVmCore& core, vexcore::LoaderObject& loader, SObject& loaderNode, std::string url,
                         const SecurityContext& requester, const ScriptPlayer* requestingMovie);
    // Whether the load of a movie just created was refused at once: nothing is to be fed to it.
    [[nodiscard]] bool refused(const ScriptPlayer& movie) const;
    // Tears the movie's timeline down, takes its root out of the Loader and lets core's hold on its
    // domain go; a movie reporting its damage is released at the next frame instead.
    void release(PlayerVmCore& core, ScriptPlayer& movie);
    // The root clip of the movie's timeline, or null before it was placed.
    [[nodiscard]] SObject* rootOf(const ScriptPlayer& movie) const;
    // Inits for the Loaders whose content now has its script object; frees what was released while it
    // reported, and the movies of Loaders that are gone.
    void deliverPendingInits(PlayerVmCore& core);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    class Entry;
    [[nodiscard]] Entry* find(const ScriptPlayer& movie) const;
    // Retires the entry and, with it, the entries of the loads whose Loader sits under its root and,
    // when its movie was unloaded (not merely left by a collected Loader), of those its code started.
    void retire(PlayerVmCore& core, Entry& entry, bool unloaded);

    pelgc::GC& gc_;
    MovieHost& movieHost_;
    const TimelineServices& services_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace lumio
