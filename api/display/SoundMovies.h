#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "player/movie/ScriptThread.h"
#include "api/net/LocalUrlPaths.h"

namespace lumio {

class CorePlayer;
class MovieHost;
class SecurityContext;

// What a sound load reports to whoever asked for it: the sound's bytes (each chunk while a streamed
// sound arrives; all of them once a sound loaded whole is complete), then its end.
class SoundLoadObserver {
public:
    virtual ~SoundLoadObserver() = default;
    virtual void soundBytesArrived(std::span<const uint8_t> bytes, bool whole) = 0;
    virtual void soundLoadEnded(bool success) = 0;
};

// The MP3 sounds a player's content loads for scripts, each into an internal timeline of its own id:
// the movie loader wraps the sound in a movie whose timeline plays it, as it streams in (a streamed
// load) or once it is complete (a sound loaded whole, an event sound that scripts start). The internal
// timelines sit under the stage at depths above every level a load may name. The content owns them;
// a removed load stops at once, its movie staying until the content ends.
class SoundMovies {
public:
    SoundMovies(CorePlayer& player, MovieHost& movieHost, const TimelineServices& services);
    ~SoundMovies();
    SoundMovies(const SoundMovies&) = delete;
    SoundMovies& operator=(const SoundMovies&) = delete;

    // Starts loading target for the requester's context (which decides the redirects needing its
    // sandbox) into the internal timeline of id (a load already under id is removed).
    void load(int32_t id, LocalUrlTarget target, bool streamed, std::unique_ptr<SoundLoadObserver> observer,
              const SecurityContext* requester);
    // The internal timeline of id, or null while none exists or once it went.
    [[nodiscard]] ScriptThread* timeline(int32_t id) const;
    // Stops the load of id and its timeline.
    void remove(int32_t id);

private:
    class Entry;

    CorePlayer& player_;
    MovieHost& movieHost_;
    const TimelineServices& services_;
    std::map<int32_t, std::unique_ptr<Entry>> entries_;
    // Removed loads: their movies stay for what may still point into them.
    std::vector<std::unique_ptr<Entry>> removed_;
};

}  // namespace lumio
