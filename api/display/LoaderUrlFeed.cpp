#include "api/display/LoaderUrlFeed.h"

#include <algorithm>
#include <utility>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/LoaderInfoObject.h"
#include "player/vm/PlayerVmCore.h"

namespace vexcore {

LoaderUrlFeed::LoaderUrlFeed(lumio::CorePlayer& player, lumio::ScriptPlayer& movie, LoaderInfoObject& info,
                             lumio::LocalUrlTarget target, lumio::UrlRequestBody request)
    : manager_(player.globals().asyncManager()),
      movie_(movie),
      info_(info),
      streamId_(lumio::URLStreamProvider::start(player, std::move(target), *this, std::move(request))) {}

LoaderUrlFeed::~LoaderUrlFeed() { lumio::URLStreamProvider::release(manager_, streamId_); }

void LoaderUrlFeed::onStreamOpen() {
    auto& core = static_cast<lumio::PlayerVmCore&>(*info_.core());
    (void)info_.dispatchSimpleEvent(core.constantString(lumio::ConstantString::Open), false, false);
}

void LoaderUrlFeed::onStreamLength(int64_t length) {
    expectedLength_ = length;
    movie_.setExpectedLength(static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
}

void LoaderUrlFeed::onStreamData(std::span<const uint8_t> bytes) {
    // A movie that fails on these bytes ends the Loader's load, and this feed with it: only locals are
    // used from here on.
    lumio::ScriptPlayer& movie = movie_;
    LoaderInfoObject& info = info_;
    const auto expected = static_cast<uint64_t>(expectedLength_);
    movie.pushData(bytes.data(), static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    if (movie.status() != lumio::LoadStatus::Ok) return;
    auto& core = static_cast<lumio::PlayerVmCore&>(*info.core());
    const auto loaded = static_cast<uint64_t>(movie.bytesPushed());
    (void)info.dispatchProgressEvent(core.constantString(lumio::ConstantString::Progress), false, false, loaded,
                                     std::max(loaded, expected));
}

void LoaderUrlFeed::onStreamComplete() { movie_.streamDone(true); }

void LoaderUrlFeed::onStreamError() { movie_.streamDone(false); }

}  // namespace vexcore
