#pragma once

#include <cstdint>

#include "api/net/URLStreamProvider.h"

namespace lumio {
class ASyncManager;
class CorePlayer;
class ScriptPlayer;
}  // namespace lumio

namespace vexcore {

class LoaderInfoObject;

// The URL stream of a Loader's load, a network URL fetched as the request says: the bytes go to the
// Loader's movie as they arrive, with "open" and "progress" on its contentLoaderInfo; the end of the
// stream ends the movie's (a failed one becomes the Loader's ioError). Owned by the Loader, whose movie
// outlives it; going, it stops the stream.
class LoaderUrlFeed final : public lumio::UrlStreamClient {
public:
    LoaderUrlFeed(lumio::CorePlayer& player, lumio::ScriptPlayer& movie, LoaderInfoObject& info,
                  lumio::LocalUrlTarget target, lumio::UrlRequestBody request);
    ~LoaderUrlFeed();
    LoaderUrlFeed(const LoaderUrlFeed&) = delete;
    LoaderUrlFeed& operator=(const LoaderUrlFeed&) = delete;

    void onStreamOpen() override;
    void onStreamLength(int64_t length) override;
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override;
    void onStreamError() override;

private:
    lumio::ASyncManager& manager_;
    lumio::ScriptPlayer& movie_;
    LoaderInfoObject& info_;
    int64_t streamId_;
    int64_t expectedLength_ = 0;
};

}  // namespace vexcore
