#pragma once

#include <cstdint>
#include <span>

#include "player/vm/LocalUrlPaths.h"
#include "player/vm/URLStreamProvider.h"

namespace lumio {

class ASyncManager;
class CorePlayer;
class ScriptPlayer;

// One movie's URL stream: the bytes go to the movie as they arrive and the stream's end ends the
// movie's load. The stream is released with the feed, so a feed dropped mid-load stops its stream. A
// watcher, when given, hears each report after the movie took it (it must outlive the feed).
class MovieUrlFeed final : public UrlStreamClient {
public:
    MovieUrlFeed(CorePlayer& player, ScriptPlayer& movie, LocalUrlTarget target, UrlStreamClient* watcher = nullptr);
    ~MovieUrlFeed();
    MovieUrlFeed(const MovieUrlFeed&) = delete;
    MovieUrlFeed& operator=(const MovieUrlFeed&) = delete;

    void onStreamOpen() override;
    void onStreamLength(int64_t length) override;
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t status) override;
    void onStreamResponseStatus(int32_t status) override;
    void onStreamComplete() override;
    void onStreamError() override;

private:
    ASyncManager& manager_;
    ScriptPlayer& movie_;
    UrlStreamClient* watcher_;
    int64_t streamId_;
};

}  // namespace lumio
