#include "player/movie/CorePlayerMovieHost.h"

#include "display/list/TimelineRegistry.h"
#include "player/core/CorePlayer.h"
#include "player/core/IntervalMgr.h"

namespace lumio {

bool CorePlayerMovieHost::isWorkerPlayer() const { return !player_.isMaster(); }

int32_t CorePlayerMovieHost::maxBitmapWidth() const { return player_.maxBitmapWidth(); }

int32_t CorePlayerMovieHost::maxBitmapHeight() const { return player_.maxBitmapHeight(); }

void CorePlayerMovieHost::shutDownForRootMovie(const MovieFailure& failure) {
    // The first failure is the one reported.
    if (!rootMovieFailure_) rootMovieFailure_ = failure;
    player_.requestShutdown();
}

void CorePlayerMovieHost::movieContentGone(const ScriptPlayer& movie) {
    player_.intervals().removeOwnedBy(&movie);
    // The legacy callbacks the movie's content registered go; an unload also clears the newer scripts'
    // callbacks made without a function and every replaced one. Content of every version this player
    // runs asks for that (the player keeps no per-version switch that would keep them).
    player_.externalCallbacks().removeMovieCallbacks(&movie, true);
    // A microphone the movie played back on its timeline stops sounding there (and capturing for it).
    if (PlayerMicrophones* microphones = player_.microphones()) microphones->movieContentGone(movie);
}

void CorePlayerMovieHost::movieDataGone(const uint8_t* data, int32_t length) {
    if (actionQueues_ != nullptr) actionQueues_->removeActionsIn(data, length);
}

}  // namespace lumio
