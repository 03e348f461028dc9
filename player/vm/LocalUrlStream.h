#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "player/core/NetworkASync.h"

namespace lumio {

class ASyncManager;

// What a URL stream tells its client, always on the player's thread and in this order: open, the
// length when it is known, data any number of times, then exactly one of complete or error.
class UrlStreamClient {
public:
    virtual void onStreamOpen() = 0;
    virtual void onStreamLength(int64_t length) = 0;
    virtual void onStreamData(std::span<const uint8_t> bytes) = 0;
    virtual void onStreamComplete() = 0;
    virtual void onStreamError() = 0;

protected:
    ~UrlStreamClient() = default;
};

// The stream of one local file to a client. It opens at the player's next message drain. A file of up to
// kBlockSize bytes is read there at once; a larger one is handed to a reader thread of its own that reads
// blocks and posts each as a message, so the player's thread never waits on a large read. The reader
// shares nothing with the player's thread but the open file and this receiver's flags, and the registry
// keeps the receiver until the reader has marked it done. The stream closes itself after its last
// report; its client addresses it by id, so a client never holds a stream that is gone.
class LocalUrlStream final : public NetworkASync {
public:
    static constexpr std::size_t kBlockSize = 65536;

    // Starts a stream of the file at path (none: the stream fails) and answers its id; the registry owns
    // the stream.
    static int64_t start(CorePlayer& player, std::optional<std::string> path, UrlStreamClient& client);
    // The client of the stream under id leaves: nothing more reaches it and the stream closes.
    static void release(ASyncManager& manager, int64_t id);

    void cancel() override { cancelled_.store(true, std::memory_order_release); }
    void waitUntilDone(int32_t remainingMs, int32_t limitMs) override;

    // One report of the stream, run on the player's thread by its message.
    enum class Report : uint8_t { Open, Data, Complete, Error };
    void deliverReport(Report report, std::span<const uint8_t> bytes);

private:
    LocalUrlStream(CorePlayer& player, std::optional<std::string> path, UrlStreamClient& client);

    void open();
    // Reads the file here, block by block, while the client stays.
    void readAtOnce(std::FILE* file);
    // Ends the stream with complete or error and closes it.
    void finish(bool completed);
    static void readInBackground(LocalUrlStream& stream, std::FILE* file);

    std::optional<std::string> path_;
    UrlStreamClient* client_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace lumio
