/*
 * Passes the reports of one URL stream on to the movie being loaded, clamping byte counts to the
 * 32 bits the movie takes them in.
 */
#include "player/vm/MovieUrlFeed.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

// The stream starts last, once manager_ and movie_ are bound, because start() is already handed
// this feed as its client.
MovieUrlFeed::MovieUrlFeed(CorePlayer& player, ScriptPlayer& movie, LocalUrlTarget target)
    : manager_(player.globals().asyncManager()),
      movie_(movie),
      streamId_(URLStreamProvider::start(player, std::move(target), *this)) {}

MovieUrlFeed::~MovieUrlFeed() { URLStreamProvider::release(manager_, streamId_); }

void MovieUrlFeed::onStreamOpen() { movie_.streamOpened(); }

void MovieUrlFeed::onStreamLength(int64_t length) {
    movie_.setExpectedLength(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
}

void MovieUrlFeed::onStreamData(std::span<const uint8_t> bytes) {
    movie_.pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
}

// Success and failure end in the same call on the movie, told apart by the flag.
void MovieUrlFeed::onStreamComplete() { movie_.streamDone(true); }

void MovieUrlFeed::onStreamError() { movie_.streamDone(false); }

}  // namespace lumio
