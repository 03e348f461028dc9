/*
 * Starts loads whose answers are dropped and keeps a client object alive for each until its load
 * ends. start() stores a Stream, hands it to the provider and records the id it gets back; the
 * complete or error callback leads to finished(), which destroys that Stream. Destroying the
 * collection releases by id the loads still running.
 */
#include "api/net/SendOnlyStreams.h"

#include <algorithm>

namespace lumio {

class SendOnlyStreams::Stream final : public UrlStreamClient {
public:
    Stream(SendOnlyStreams& owner, const SecurityContext* sender) : owner_(owner), sender_(sender) {}
    void setId(int64_t id) { id_ = id; }
    [[nodiscard]] int64_t id() const { return id_; }

    void onStreamOpen() override {}
    void onStreamLength(int64_t /*length*/) override {}
    void onStreamData(std::span<const uint8_t> /*bytes*/) override {}
    void onStreamStatus(int32_t /*status*/) override {}
    // finished() destroys this very object, so nothing here may touch a member after the call; the
    // same holds for onStreamError.
    void onStreamComplete() override { owner_.finished(*this); }
    void onStreamError() override { owner_.finished(*this); }
    [[nodiscard]] const SecurityContext* redirectRequester() const override { return sender_; }
    // Nobody reads the answer: the sandbox is asked for the header fields alone.
    [[nodiscard]] RequestNeeds redirectNeeds() const override { return {.reads = false}; }

private:
    SendOnlyStreams& owner_;
    const SecurityContext* sender_;
    int64_t id_ = 0;
};

SendOnlyStreams::SendOnlyStreams(ASyncManager& manager) : manager_(manager) {}

SendOnlyStreams::~SendOnlyStreams() {
    for (const auto& stream : streams_) URLStreamProvider::release(manager_, stream->id());
}

void SendOnlyStreams::start(CorePlayer& player, LocalUrlTarget target, UrlRequestBody request,
                            const SecurityContext* sender) {
    // The stream is held before the provider gets a reference to it, and its address stays the
    // same when later sends make the vector grow.
    streams_.push_back(std::make_unique<Stream>(*this, sender));
    Stream& stream = *streams_.back();
    stream.setId(URLStreamProvider::start(player, std::move(target), stream, std::move(request)));
}

void SendOnlyStreams::finished(Stream& stream) {
    // The provider reports its end last and closes itself: the stream may go now.
    const auto at = std::find_if(streams_.begin(), streams_.end(), [&stream](const auto& held) { return held.get() == &stream; });
    if (at != streams_.end()) streams_.erase(at);
}

}  // namespace lumio
