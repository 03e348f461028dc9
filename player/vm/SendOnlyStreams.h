#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/vm/URLStreamProvider.h"

namespace lumio {

class ASyncManager;
class CorePlayer;

// The sends of a player whose answers nobody reads (sendToURL). Each stream lives until its load ends;
// the player's script side holds them, so that a player closing mid-load releases the loads still
// running rather than leaving their streams behind.
class SendOnlyStreams {
public:
    explicit SendOnlyStreams(ASyncManager& manager);
    ~SendOnlyStreams();
    SendOnlyStreams(const SendOnlyStreams&) = delete;
    SendOnlyStreams& operator=(const SendOnlyStreams&) = delete;

    void start(CorePlayer& player, LocalUrlTarget target, UrlRequestBody request);
    // The sends still running.
    [[nodiscard]] std::size_t size() const { return streams_.size(); }

private:
    class Stream;
    // Called by a stream whose load ended: it goes.
    void finished(Stream& stream);

    ASyncManager& manager_;
    std::vector<std::unique_ptr<Stream>> streams_;
};

}  // namespace lumio
