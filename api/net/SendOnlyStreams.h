#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/net/URLStreamProvider.h"

namespace lumio {

class ASyncManager;
class CorePlayer;
class SecurityContext;

// The sends of a player whose answers nobody reads (sendToURL). Each stream lives until its load ends;
// the player's script side holds them, so that a player closing mid-load releases the loads still
// running rather than leaving their streams behind. Every redirect of a send goes on: no byte of the
// answer reaches a script, so the URL it finally comes from is not checked as a reading stream checks
// it. What guards the servers a send reaches stays: a redirect leads only to http and https URLs on
// ports the URL rules allow (a requester they trust reaches every port, as its requests do), and one
// that would carry the request's extra header fields into another domain goes on only when the
// sender's sandbox may send those fields there (reading the answer is not asked for).
class SendOnlyStreams {
public:
    explicit SendOnlyStreams(ASyncManager& manager);
    ~SendOnlyStreams();
    SendOnlyStreams(const SendOnlyStreams&) = delete;
    SendOnlyStreams& operator=(const SendOnlyStreams&) = delete;

    // Sends request to target for the sender's context (null: none, and a redirect that needs it is
    // not followed).
    void start(CorePlayer& player, LocalUrlTarget target, UrlRequestBody request, const SecurityContext* sender);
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
