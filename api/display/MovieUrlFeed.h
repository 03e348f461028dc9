#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "api/net/LocalUrlPaths.h"
#include "api/net/URLStreamProvider.h"

namespace lumio {

class ASyncManager;
class CorePlayer;
class SecurityContext;
class ScriptPlayer;

// One movie's URL stream: the bytes go to the movie as they arrive and the stream's end ends the
// movie's load; an answer that came from another URL through redirects gives the movie that URL, so
// its sandbox is the final URL's. The stream is released with the feed, so a feed dropped mid-load
// stops its stream. A watcher, when given, hears each report after the movie took it (it must outlive
// the feed). The requester's context, when given, decides the redirects that need its sandbox.
class MovieUrlFeed final : public UrlStreamClient {
public:
    MovieUrlFeed(CorePlayer& player, ScriptPlayer& movie, LocalUrlTarget target, UrlStreamClient* watcher = nullptr,
                 const SecurityContext* requester = nullptr);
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
    void onStreamFinalUrl(std::string_view url) override;
    [[nodiscard]] const SecurityContext* redirectRequester() const override { return requester_; }

private:
    ASyncManager& manager_;
    ScriptPlayer& movie_;
    UrlStreamClient* watcher_;
    // Before the stream, which asks for it as it starts.
    const SecurityContext* requester_;
    int64_t streamId_;
};

}  // namespace lumio
