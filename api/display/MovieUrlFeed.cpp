#include "api/display/MovieUrlFeed.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

MovieUrlFeed::MovieUrlFeed(CorePlayer& player, ScriptPlayer& movie, LocalUrlTarget target, UrlStreamClient* watcher,
                           const SecurityContext* requester)
    : manager_(player.globals().asyncManager()),
      movie_(movie),
      watcher_(watcher),
      requester_(requester),
      streamId_(URLStreamProvider::start(player, std::move(target), *this)) {}

MovieUrlFeed::~MovieUrlFeed() { URLStreamProvider::release(manager_, streamId_); }

void MovieUrlFeed::onStreamFinalUrl(std::string_view url) {
    movie_.setUrl(std::string(url));
    if (watcher_ != nullptr) watcher_->onStreamFinalUrl(url);
}

void MovieUrlFeed::onStreamOpen() {
    movie_.streamOpened();
    if (watcher_ != nullptr) watcher_->onStreamOpen();
}

void MovieUrlFeed::onStreamLength(int64_t length) {
    movie_.setExpectedLength(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
    if (watcher_ != nullptr) watcher_->onStreamLength(length);
}

void MovieUrlFeed::onStreamData(std::span<const uint8_t> bytes) {
    movie_.pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    if (watcher_ != nullptr) watcher_->onStreamData(bytes);
}

void MovieUrlFeed::onStreamStatus(int32_t status) {
    if (watcher_ != nullptr) watcher_->onStreamStatus(status);
}

void MovieUrlFeed::onStreamResponseStatus(int32_t status) {
    if (watcher_ != nullptr) watcher_->onStreamResponseStatus(status);
}

// The watcher may drop the feed: it hears the end last.
void MovieUrlFeed::onStreamComplete() {
    movie_.streamDone(true);
    if (watcher_ != nullptr) watcher_->onStreamComplete();
}

void MovieUrlFeed::onStreamError() {
    movie_.streamDone(false);
    if (watcher_ != nullptr) watcher_->onStreamError();
}

}  // namespace lumio
