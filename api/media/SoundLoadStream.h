#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "api/net/URLStreamProvider.h"

namespace lumio {
class ASyncManager;
class CorePlayer;
}  // namespace lumio

namespace vexcore {

class SoundObject;

// The download of a Sound's URL: the bytes are appended to the sound as they arrive, so that it can
// play while it loads, with "open", "progress", "id3", then "complete" or an ioError 2032 on the
// sound. Owned by the sound, which it outlives by none of its callbacks: the last report hands the
// sound its end, which lets the stream go.
class SoundLoadStream final : public lumio::UrlStreamClient {
public:
    SoundLoadStream(lumio::CorePlayer& player, SoundObject& sound, lumio::LocalUrlTarget target,
                    lumio::UrlRequestBody request);
    ~SoundLoadStream();
    SoundLoadStream(const SoundLoadStream&) = delete;
    SoundLoadStream& operator=(const SoundLoadStream&) = delete;

    void onStreamOpen() override;
    void onStreamLength(int64_t length) override;
    void onStreamData(std::span<const uint8_t> bytes) override;
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override;
    void onStreamError() override;
    void onStreamFinalUrl(std::string_view url) override;
    void onStreamHeadersRefused(std::string_view url) override;

private:
    lumio::ASyncManager& manager_;
    SoundObject& sound_;
    // The URL of the movie whose code started the download.
    std::string requesterUrl_;
    int64_t streamId_;
};

}  // namespace vexcore
